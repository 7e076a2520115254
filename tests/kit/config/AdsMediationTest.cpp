// The ads section of the configuration shows the remote ad values and sets them as defaults; the
// ad network settings pick each ad unit by the platform the game runs on.
#include "kit/config/AdsMediation.h"
#include "kit/config/AdsMediationEditor.h"

#include <gtest/gtest.h>

#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "platform/core/RunMode.h"
#include "tests/support/ManagersRoot.h"
#include "tests/support/StandInStorageManager.h"

namespace {

using VelmoraSDKSlim::AdsMediation;
using VelmoraSDKSlim::AdsMediationEditor;

// AdsMediation is created without arguments and reaches the remote settings through the managers
// root, so the root has to be linked and booted first. A setter changes three places at once: the
// current value, the default and the preference store.
TEST(AdsMediation, ReadsTheRemoteValuesAndItsSettersMakeTheValueTheDefaultAndTheStoredOne) {
    th::Engine e;
    th::test::ManagersRoot<StorageManager> root(e);
    auto* remote = root.Add<VelmoraSDKSlim::RemoteSettingsManager>("RemoteSettings");
    root.Root->RemoteSettings = remote;
    root.Boot();
    auto& config = remote->FirebaseRemoteConfig;
    AdsMediation ads;
    EXPECT_TRUE(ads.IsAdsEnabled());
    EXPECT_FALSE(ads.IsBannerEnabled());
    config.IsBannerEnabled.SetValue(true);
    EXPECT_TRUE(ads.IsBannerEnabled()) << "no copy: the remote value as it is now";
    ads.SetInterstitialMinLevel(3);
    ads.SetInterstitialCoolDown(45);
    ads.SetIsRewardVideosEnabled(false);
    EXPECT_EQ(config.InterstitialMinLevel.DefaultValue(), 3);
    // The fallback 0 differs from the expected 3, so only a stored value can pass. The switch
    // below works likewise: its fallback is 1, and false is stored as 0.
    EXPECT_EQ(root.Store.GetInt("InterstitialMinLevel", 0), 3);
    EXPECT_EQ(ads.InterstitialCoolDown(), 45);
    EXPECT_FALSE(config.IsRewardVideosEnabled.DefaultValue());
    EXPECT_EQ(root.Store.GetInt("IsRewardVideosEnabled", 1), 0);
}

// The platform is asked for on each read, so one settings object changes its answers as an engine
// appears and then becomes Android.
TEST(AdsMediationEditor, EachAdUnitIsTheAndroidOneOnAndroidAndTheIosOneElsewhere) {
    AdsMediationEditor s;
    EXPECT_EQ(s.MAXBannerAdUnitId(), "[Please Set]") << "no engine: the defaults, iOS side";
    s.MAXBannerAdUnitIdAndroid = "banner-a";
    s.MAXBannerAdUnitIdIOS = "banner-i";
    s.MAXRewardVideoAdUnitIdAndroid = "rv-a";
    s.MAXRewardVideoAdUnitIdIOS = "rv-i";
    s.IronSourceAndroidID = "is-a";
    th::Engine e;
    EXPECT_EQ(s.MAXBannerAdUnitId(), "banner-i") << "a desktop is not Android";
    // The Android id is already filled in, but off Android it isn't used and "None" is returned.
    EXPECT_EQ(s.IronSourceAppId(), "None");
    e.AddSystem<th::RunMode>().Platform = th::eDevicePlatform::Android;
    EXPECT_EQ(s.MAXBannerAdUnitId(), "banner-a");
    EXPECT_EQ(s.MAXRewardVideoAdUnitId(), "rv-a");
    EXPECT_EQ(s.MAXInterstitialAdUnitId(), "[Please Set]");
    EXPECT_EQ(s.IronSourceAppId(), "is-a");
}

} // namespace
