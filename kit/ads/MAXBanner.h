#pragma once
#include <memory>
#include <string>

#include "kit/ads/AdapterSupport.h"
#include "kit/ads/BannerEvents.h"
#include "kit/ads/IBanner.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Event.h"

namespace VelmoraSDKSlim {

/// The MAX banner unit: one banner view at the bottom centre, white behind the ad. Shown, Hidden
/// and Destroyed are raised inside the request that causes them; a load failure reaches the holder
/// on the main thread. Main thread.
class MAXBanner : public ::IBanner {
public:
    /// Placement used when a request names none ("None"), on every platform.
    std::string AndroidPlacementId = "banner_android";
    std::string IOSPlacementId = "banner_ios";

    void Initialize() override;
    /// A holder must be given (throws std::invalid_argument otherwise). The first show creates the
    /// banner view with the request's placement; later ones show the same view again.
    void ShowBanner(std::shared_ptr<BannerEvents> i_BannerEvents) override;
    void HideBanner() override;
    void DestroyBanner() override;
    void SimulateFailedBannerLoad() override;
    void OnAppPause(bool) override {}
    void OnDestroy() override;

    /// The holder events are reported through; none before the first request.
    const std::shared_ptr<BannerEvents>& CurrentHolder() const { return m_BannerEventsDummy; }
    /// A banner view exists on the network side.
    bool IsBannerRequested() const { return m_IsBannerRequested; }

    static void Reflect(th::Reflector<MAXBanner>& r) {
        r.Field("AndroidPlacementId", &MAXBanner::AndroidPlacementId)
            .Field("IOSPlacementId", &MAXBanner::IOSPlacementId);
    }

private:
    void onBannerLoadFailed(const std::string& i_AdUnitId, int i_ErrorCode);

    std::shared_ptr<BannerEvents> m_BannerEventsDummy;
    bool m_IsBannerRequested = false;
    AdapterSupport::Subscriptions m_Notifications;
};

} // namespace VelmoraSDKSlim
