#pragma once
// The game's tunable parameters: one typed value per remote parameter, each living in the
// preference store under its key with a built-in default.
#include <string>

#include "kit/remoteconfig/FirebaseBoolValue.h"
#include "kit/remoteconfig/FirebaseFloatValue.h"
#include "kit/remoteconfig/FirebaseIntValue.h"
#include "kit/remoteconfig/FirebaseRemoteConfigUpdatedEvent.h"
#include "kit/remoteconfig/FirebaseStringValue.h"
#include "kit/remoteconfig/RemoteConfigDefaults.h"
#include "platform/core/Ref.h"

namespace VelmoraSDKSlim {

class RemoteConfigSource;

/// Owned by the remote settings manager; readers go manager → holder → value object → Value().
/// Main thread only.
class FirebaseRemoteConfigBase {
public:
    static constexpr const char* k_FlushDeviceConfigKey = "FlushDeviceConfig";

    /// Fetch time span in hours handed to a remote-config client (6 production, 0 test).
    int FetchTimeSpanHours = 6;
    /// A build that ships another text wipes the stored parameters once on its first run.
    std::string FlushDeviceConfig = "1";
    FirebaseStringValue ConfigVersion{"ConfigVersion", "0.1"};
    FirebaseIntValue MaxContinueAmount{"MaxContinueAmount", 1};
    FirebaseStringValue ABTestVersion{"ABTestVersion", ""};
    FirebaseBoolValue IsAdsEnabled{"IsAdsEnabled", true};
    FirebaseBoolValue IsBannerEnabled{"IsBannerEnabled", false};
    FirebaseBoolValue IsInterstitialEnabled{"IsInterstitialEnabled", false};
    FirebaseBoolValue IsRewardVideosEnabled{"IsRewardVideosEnabled", true};
    FirebaseBoolValue InterstitalSessionStartEnabled{"InterstitalSessionStartEnabled", false};
    FirebaseIntValue InterstitialLevelCompleteCounter{"InterstitialLevelCompleteCounter", 0};
    FirebaseIntValue InterstitialLevelFailedCounter{"InterstitialLevelFailedCounter", 0};
    FirebaseIntValue InterstitialMinLevel{"InterstitialMinLevel", 0};
    /// Whole seconds without interstitial after a rewarded video.
    FirebaseIntValue RewardVideoCoolDown{"RewardVideoCoolDown", 0};
    /// Whole seconds between interstitials.
    FirebaseIntValue InterstitialCoolDown{"InterstitialCoolDown", 0};
    FirebaseBoolValue IsTestSuiteEnabled{"IsTestSuiteEnabled", false};
    FirebaseBoolValue IsRateUsEnabled{"IsRateUsEnabled", true};
    /// Snapshot of the values as read by SetDefaults, in its order.
    RemoteConfigDefaults ConfigDefaults;

    FirebaseRemoteConfigBase() = default;
    FirebaseRemoteConfigBase(const FirebaseRemoteConfigBase&) = default;
    FirebaseRemoteConfigBase& operator=(const FirebaseRemoteConfigBase&) = default;
    /// Drops any fetch still in flight for this holder.
    virtual ~FirebaseRemoteConfigBase();

    /// Start-up: SetDefaults, flushDeviceConfigIfNeeded, PrintRemoteConfigValues.
    virtual void SetUp();
    /// Adds key → current Value for every parameter; throws std::logic_error if one is present already.
    virtual void SetDefaults();
    virtual void OnFirebaseInitialized() {}
    virtual void RefrectPropertiesSafe() {}

    /// Once per FlushDeviceConfig text: deletes every stored parameter and records the defaults anew.
    void flushDeviceConfigIfNeeded();
    /// Writes the snapshot to the debug log.
    void PrintRemoteConfigValues();
    /// Hands the fetch to the attached source, which calls i_CompletionHandler on the main thread;
    /// without a source nothing happens and the handler is never called.
    void Fetch(FirebaseRemoteConfigUpdatedEvent i_CompletionHandler);

    /// The remote-config source Fetch uses; none by default. The source must be alive when set.
    void SetSource(RemoteConfigSource* i_Source);
    RemoteConfigSource* Source() const { return m_Source.Get(); }
    /// Drops the fetches still in flight for this holder: their values are not applied and their
    /// completions never run. For an owner that is going away.
    void DropPendingFetches();

    /// Either cool-down is positive.
    bool IsInterstitialTimeBased() const {
        return RewardVideoCoolDown.Value() > 0 || InterstitialCoolDown.Value() > 0;
    }
    /// Either cool-down is zero or negative.
    bool IsInterstitialOrRewardVideoDisabled() const {
        return RewardVideoCoolDown.Value() <= 0 || InterstitialCoolDown.Value() <= 0;
    }

    /// Calls i_Fn with every value object, in the snapshot's order.
    template <class F> void ForEachValue(F&& i_Fn) {
        i_Fn(ConfigVersion);
        i_Fn(MaxContinueAmount);
        i_Fn(ABTestVersion);
        i_Fn(IsAdsEnabled);
        i_Fn(IsBannerEnabled);
        i_Fn(IsInterstitialEnabled);
        i_Fn(InterstitalSessionStartEnabled);
        i_Fn(InterstitialLevelCompleteCounter);
        i_Fn(InterstitialLevelFailedCounter);
        i_Fn(InterstitialMinLevel);
        i_Fn(IsRewardVideosEnabled);
        i_Fn(RewardVideoCoolDown);
        i_Fn(InterstitialCoolDown);
        i_Fn(IsTestSuiteEnabled);
        i_Fn(IsRateUsEnabled);
    }

    static void Reflect(th::Reflector<FirebaseRemoteConfigBase>& r);

private:
    th::Ref<RemoteConfigSource> m_Source;
};

} // namespace VelmoraSDKSlim
