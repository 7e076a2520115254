#pragma once
#include <string>

#include "kit/config/eMediationNetworks.h"
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// The ad-network section of the game settings. Each ad unit identifier is the Android field on
/// Android and the iOS field elsewhere.
class AdsMediationEditor {
public:
    /// The network chosen for the build; editor tooling only.
    eMediationNetworks MediationNetworks = eMediationNetworks::None;
    std::string IronSourceAppleID = "None";
    std::string IronSourceAndroidID = "None";
    /// Set before the MAX SDK starts; no built-in value.
    std::string MAXSDKKey;
    /// Written into the app manifests by editor tooling.
    std::string AdMobAppIdAndroid;
    std::string AdMobAppIdIos;
    std::string MAXBannerAdUnitIdIOS = "[Please Set]";
    std::string MAXInterstitialAdUnitIdIOS = "[Please Set]";
    std::string MAXRewardVideoAdUnitIdIOS = "[Please Set]";
    std::string MAXBannerAdUnitIdAndroid = "[Please Set]";
    std::string MAXInterstitialAdUnitIdAndroid = "[Please Set]";
    std::string MAXRewardVideoAdUnitIdAndroid = "[Please Set]";

    /// The ad unit of each format for the platform the game runs on (Android's there, iOS's elsewhere).
    const std::string& MAXBannerAdUnitId() const;
    const std::string& MAXInterstitialAdUnitId() const;
    const std::string& MAXRewardVideoAdUnitId() const;
    /// The ironSource app key for the platform the game runs on.
    const std::string& IronSourceAppId() const;

    static void Reflect(th::Reflector<AdsMediationEditor>& r) {
        using A = AdsMediationEditor;
        r.Field("MediationNetworks", &A::MediationNetworks)
            .Field("IronSourceAppleID", &A::IronSourceAppleID)
            .Field("IronSourceAndroidID", &A::IronSourceAndroidID)
            .Field("MAXSDKKey", &A::MAXSDKKey)
            .Field("AdMobAppIdAndroid", &A::AdMobAppIdAndroid)
            .Field("AdMobAppIdIos", &A::AdMobAppIdIos)
            .Field("MAXBannerAdUnitIdIOS", &A::MAXBannerAdUnitIdIOS)
            .Field("MAXInterstitialAdUnitIdIOS", &A::MAXInterstitialAdUnitIdIOS)
            .Field("MAXRewardVideoAdUnitIdIOS", &A::MAXRewardVideoAdUnitIdIOS)
            .Field("MAXBannerAdUnitIdAndroid", &A::MAXBannerAdUnitIdAndroid)
            .Field("MAXInterstitialAdUnitIdAndroid", &A::MAXInterstitialAdUnitIdAndroid)
            .Field("MAXRewardVideoAdUnitIdAndroid", &A::MAXRewardVideoAdUnitIdAndroid);
    }
};

} // namespace VelmoraSDKSlim
