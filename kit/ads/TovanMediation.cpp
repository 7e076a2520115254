/*
 * Finds the stub's three units, starts them in one synchronous pass and plays back banner events
 * on the holder given with the last show request.
 */
#include "kit/ads/TovanMediation.h"

#include <utility>

namespace VelmoraSDKSlim {

void TovanMediation::SetRefs() {
    th::GameObject& object = GetGameObject();
    // A unit already assigned is kept; the children are searched only for the empty ones.
    if (!CaldrinBanner) SetBanner(object.GetComponentInChildren<TovanBanner>(true));
    if (!CaldrinInterstitial) SetInterstitial(object.GetComponentInChildren<TovanInterstitial>(true));
    if (!CaldrinRewardVideo) SetRewardVideo(object.GetComponentInChildren<TovanRewardVideo>(true));
}

void TovanMediation::Init(std::function<void()> i_InitializedCallback) {
    // Added before the raise below, so this caller hears it too.
    if (i_InitializedCallback) m_OnInitializedCallback.AddLambda(std::move(i_InitializedCallback));
    if (::IBanner* unit = Banner()) unit->Initialize();
    if (::IInterstitial* unit = Interstitial()) unit->Initialize();
    if (::IRewardVideo* unit = RewardVideo()) unit->Initialize();
    // Set before the raise, so a handler that asks IsInit gets true.
    m_IsInit = true;
    m_OnInitializedCallback.Raise(); // a list with no subscribers does nothing
}

void TovanBanner::ShowBanner(std::shared_ptr<BannerEvents> i_BannerEvents) {
    // Stored before OnShown, because later hide and dismiss events go to this holder; a null one
    // replaces the previous holder and silences them.
    m_BannerEventsDummy = std::move(i_BannerEvents);
    m_IsBannerRequested = true;
    if (m_BannerEventsDummy) m_BannerEventsDummy->OnShown();
}

void TovanBanner::ShowBanner() {
    if (m_BannerEventsDummy) m_BannerEventsDummy->OnShown();
}

void TovanBanner::BannerAdDestroyedEvent() {
    if (!m_BannerEventsDummy) return;
    m_BannerEventsDummy->OnDestroyed();
    m_BannerEventsDummy->OnHidden();
}

void TovanBanner::BannerAdScreenDismissedEvent() {
    if (m_BannerEventsDummy) m_BannerEventsDummy->OnHidden();
}

} // namespace VelmoraSDKSlim
