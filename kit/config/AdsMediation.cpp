/*
 * Forwards every ad setting to the entry of the same name in the root manager's remote
 * configuration. The class has no state of its own, so all AdsMediation objects show the same
 * values, and a set through one is seen by the others.
 */
#include "kit/config/AdsMediation.h"

#include "kit/remoteconfig/RemoteSettingsManager.h"

namespace VelmoraSDKSlim {

namespace {
// Looked up anew on each call rather than cached, so the root remote settings must be reachable
// before a getter or setter here runs.
FirebaseRemoteConfig& Remote() { return RootRemoteSettings().FirebaseRemoteConfig; }
} // namespace

bool AdsMediation::IsAdsEnabled() const { return Remote().IsAdsEnabled.Value(); }
// The true, passed by all setters here, extends the change from the default to the stored value.
void AdsMediation::SetIsAdsEnabled(bool i_Value) { Remote().IsAdsEnabled.SetToDefaultValue(i_Value, true); }
bool AdsMediation::IsBannerEnabled() const { return Remote().IsBannerEnabled.Value(); }
void AdsMediation::SetIsBannerEnabled(bool i_Value) {
    Remote().IsBannerEnabled.SetToDefaultValue(i_Value, true);
}
bool AdsMediation::IsInterstitialEnabled() const { return Remote().IsInterstitialEnabled.Value(); }
void AdsMediation::SetIsInterstitialEnabled(bool i_Value) {
    Remote().IsInterstitialEnabled.SetToDefaultValue(i_Value, true);
}
bool AdsMediation::IsRewardVideosEnabled() const { return Remote().IsRewardVideosEnabled.Value(); }
void AdsMediation::SetIsRewardVideosEnabled(bool i_Value) {
    Remote().IsRewardVideosEnabled.SetToDefaultValue(i_Value, true);
}
int AdsMediation::InterstitialMinLevel() const { return Remote().InterstitialMinLevel.Value(); }
void AdsMediation::SetInterstitialMinLevel(int i_Value) {
    Remote().InterstitialMinLevel.SetToDefaultValue(i_Value, true);
}
int AdsMediation::RewardVideoCoolDown() const { return Remote().RewardVideoCoolDown.Value(); }
void AdsMediation::SetRewardVideoCoolDown(int i_Value) {
    Remote().RewardVideoCoolDown.SetToDefaultValue(i_Value, true);
}
int AdsMediation::InterstitialCoolDown() const { return Remote().InterstitialCoolDown.Value(); }
void AdsMediation::SetInterstitialCoolDown(int i_Value) {
    Remote().InterstitialCoolDown.SetToDefaultValue(i_Value, true);
}

} // namespace VelmoraSDKSlim
