/*
 * Chooses the Android or iOS identifier on each call, through one helper shared by the getters.
 */
#include "kit/config/AdsMediationEditor.h"

#include "platform/core/RunMode.h"

namespace VelmoraSDKSlim {

namespace {
// Returns one of its arguments by reference, so pass fields that outlive the result, never
// temporaries.
const std::string& ForPlatform(const std::string& i_Android, const std::string& i_Ios) {
    const th::Engine* engine = th::Engine::Current();
    // Without a current engine the test short-circuits and the iOS value is returned, even on
    // Android.
    return engine && th::RunMode::IsAndroid(*engine) ? i_Android : i_Ios;
}
} // namespace

const std::string& AdsMediationEditor::MAXBannerAdUnitId() const {
    return ForPlatform(MAXBannerAdUnitIdAndroid, MAXBannerAdUnitIdIOS);
}
const std::string& AdsMediationEditor::MAXInterstitialAdUnitId() const {
    return ForPlatform(MAXInterstitialAdUnitIdAndroid, MAXInterstitialAdUnitIdIOS);
}
const std::string& AdsMediationEditor::MAXRewardVideoAdUnitId() const {
    return ForPlatform(MAXRewardVideoAdUnitIdAndroid, MAXRewardVideoAdUnitIdIOS);
}
const std::string& AdsMediationEditor::IronSourceAppId() const {
    return ForPlatform(IronSourceAndroidID, IronSourceAppleID);
}

} // namespace VelmoraSDKSlim
