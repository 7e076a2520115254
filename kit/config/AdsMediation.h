#pragma once
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// The ads section of the game configuration: it stores nothing and shows the remote ad values.
/// Each getter reads the remote value of its name; each setter makes the value both that remote
/// value's default and its stored value. Main thread only.
class AdsMediation {
public:
    bool IsAdsEnabled() const;
    void SetIsAdsEnabled(bool i_Value);
    bool IsBannerEnabled() const;
    void SetIsBannerEnabled(bool i_Value);
    bool IsInterstitialEnabled() const;
    void SetIsInterstitialEnabled(bool i_Value);
    bool IsRewardVideosEnabled() const;
    void SetIsRewardVideosEnabled(bool i_Value);
    int InterstitialMinLevel() const;
    void SetInterstitialMinLevel(int i_Value);
    /// Seconds.
    int RewardVideoCoolDown() const;
    void SetRewardVideoCoolDown(int i_Value);
    /// Seconds.
    int InterstitialCoolDown() const;
    void SetInterstitialCoolDown(int i_Value);

    /// Does nothing.
    void SelectRemoteConfig() {}

    static void Reflect(th::Reflector<AdsMediation>&) {}
};

} // namespace VelmoraSDKSlim
