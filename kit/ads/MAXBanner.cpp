/*
 * Drives one MAX banner view and reports to the holder given with the latest show request.
 * Initialize subscribes to load failures alone; show, hide and destroy call the SDK and raise
 * their events within the same call. m_IsBannerRequested tells a show whether it must create the
 * view first, and DestroyBanner clears it so that the next show builds a new one.
 */
#include "kit/ads/MAXBanner.h"

#include <stdexcept>
#include <utility>

#include "kit/ads/AdapterSupport.h"
#include "kit/ads/AdsManager.h"
#include "kit/config/Constants.h"
#include "platform/core/Ref.h"

namespace VelmoraSDKSlim {

void MAXBanner::Initialize() {
    // A repeat call stops here, so one failure is not reported twice.
    if (!m_Notifications.Empty()) return;
    // Runs on the network's thread: only the captured reference travels to the main thread, where
    // the failure is raised like every other notification.
    m_Notifications.Add(AdapterSupport::MaxSdk(*this).OnBannerAdLoadFailedEvent,
                        [self = th::Ref<MAXBanner>(this)](const std::string& i_AdUnitId, int i_ErrorCode) {
                            AdapterSupport::PostToMainThread([self, adUnit = i_AdUnitId, i_ErrorCode] {
                                // Resolved when the posted work runs: if the unit is gone by then,
                                // the failure is dropped.
                                if (MAXBanner* banner = self.Get())
                                    banner->onBannerLoadFailed(adUnit, i_ErrorCode);
                            });
                        });
}

void MAXBanner::ShowBanner(std::shared_ptr<BannerEvents> i_BannerEvents) {
    if (!i_BannerEvents) throw std::invalid_argument("MAXBanner::ShowBanner needs an event holder");
    m_BannerEventsDummy = std::move(i_BannerEvents);
    th::IMaxSdk& sdk = AdapterSupport::MaxSdk(*this);
    const std::string& adUnit = AdapterSupport::AdsSettings().MAXBannerAdUnitId();
    // The placement is sent only while creating, so a later show with another PlacementId keeps
    // the first one until DestroyBanner.
    if (!m_IsBannerRequested) {
        m_IsBannerRequested = true;
        sdk.DestroyBanner(adUnit);
        sdk.CreateBanner(adUnit, th::eMaxBannerPosition::BottomCenter);
        sdk.SetBannerBackgroundColor(adUnit, th::Color::White());
        const std::string& placement = m_BannerEventsDummy->PlacementId;
        // "None" becomes "banner_android" by default; a request naming "shop" sends "shop".
        sdk.SetBannerPlacement(adUnit, placement == Constants::k_None ? AndroidPlacementId : placement);
    }
    sdk.ShowBanner(adUnit);
    // Raised on every show, without waiting for an ad to load.
    m_BannerEventsDummy->OnShown();
}

void MAXBanner::HideBanner() {
    AdapterSupport::MaxSdk(*this).HideBanner(AdapterSupport::AdsSettings().MAXBannerAdUnitId());
    if (m_BannerEventsDummy) m_BannerEventsDummy->OnHidden();
}

void MAXBanner::DestroyBanner() {
    AdapterSupport::MaxSdk(*this).DestroyBanner(AdapterSupport::AdsSettings().MAXBannerAdUnitId());
    m_IsBannerRequested = false;
    if (m_BannerEventsDummy) {
        // Listeners hear Destroyed first, then Hidden.
        m_BannerEventsDummy->OnDestroyed();
        m_BannerEventsDummy->OnHidden();
    }
}

void MAXBanner::onBannerLoadFailed(const std::string& i_AdUnitId, int i_ErrorCode) {
    if (m_BannerEventsDummy) m_BannerEventsDummy->OnFailed(IAdNetworkError(i_ErrorCode, i_AdUnitId));
}

void MAXBanner::SimulateFailedBannerLoad() {
    AdapterSupport::EnsureHolder(m_BannerEventsDummy, AdsManager::BannerEventsGlobal);
    // Calls the handler directly, so Fail is raised before this returns rather than through the
    // dispatcher.
    onBannerLoadFailed(AdapterSupport::AdsSettings().MAXBannerAdUnitId(), 100);
}

void MAXBanner::OnDestroy() {
    ::IBanner::OnDestroy();
    m_Notifications.Clear();
}

} // namespace VelmoraSDKSlim
