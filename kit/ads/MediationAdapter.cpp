/*
 * Passes each ad request to the banner, interstitial or rewarded-video unit that the derived
 * adapter hands out through Banner(), Interstitial() and RewardVideo(). The unit is fetched anew
 * and tested for null on each call, so one replaced later is picked up at the next request.
 */
#include "kit/ads/MediationAdapter.h"

#include <utility>

#include "kit/ads/AdapterSupport.h"

namespace VelmoraSDKSlim {

MediationAdapter::MediationAdapter(bool i_SeedEvents) {
    if (!i_SeedEvents) return;
    m_OnInterstitialAdReadyEvent.Add(&MediationAdapter::NoOp);
    m_OnInitializedCallback.Add(&MediationAdapter::NoOp);
}

void MediationAdapter::Awake() {
    ::IMediationNetwork::Awake();
    // SetRefs is virtual and runs the derived adapter's own lookup, which the base constructor
    // could not reach.
    SetRefs();
}

bool MediationAdapter::UnitInterstitialAvailable(bool i_TrueInEditor) {
    // This test comes first, so in the editor a true answer needs no unit at all.
    if (i_TrueInEditor && AdapterSupport::IsEditor(*this)) return true;
    ::IInterstitial* unit = Interstitial();
    return unit && unit->IsInterstitialAvailable();
}

bool MediationAdapter::UnitRewardVideoAvailable(bool i_TrueInEditor) {
    if (i_TrueInEditor && AdapterSupport::IsEditor(*this)) return true;
    ::IRewardVideo* unit = RewardVideo();
    return unit && unit->IsRewardVideoAvailable();
}

void MediationAdapter::ShowBanner(std::shared_ptr<BannerEvents> i_BannerEvents) {
    // The holder is moved on only when a unit exists; otherwise this call's share of it ends here.
    if (::IBanner* unit = Banner()) unit->ShowBanner(std::move(i_BannerEvents));
}
void MediationAdapter::ShowInterstitial(std::shared_ptr<InterstitialEvents> i_InterstitialEvents) {
    if (::IInterstitial* unit = Interstitial()) unit->ShowInterstitial(std::move(i_InterstitialEvents));
}
void MediationAdapter::ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_RewardVideoEvents) {
    if (::IRewardVideo* unit = RewardVideo()) unit->ShowRewardVideo(std::move(i_RewardVideoEvents));
}
void MediationAdapter::HideBanner() {
    if (::IBanner* unit = Banner()) unit->HideBanner();
}
void MediationAdapter::DestroyBanner() {
    if (::IBanner* unit = Banner()) unit->DestroyBanner();
}
void MediationAdapter::LoadInterstitial() {
    if (::IInterstitial* unit = Interstitial()) unit->LoadInterstitial();
}

} // namespace VelmoraSDKSlim
