#pragma once
#include <memory>
#include <string>

#include "kit/ads/BannerEvents.h"
#include "kit/ads/IBanner.h"
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// The publisher stub's banner: reports a banner as shown at once, with no network at all.
class TovanBanner : public ::IBanner {
public:
    std::string AndroidPlacementId = "banner_android";
    std::string IOSPlacementId = "banner_ios";

    /// AndroidPlacementId.
    const std::string& PlatformPlacementIds() const { return AndroidPlacementId; }

    void Initialize() override {}
    /// The holder becomes current; Shown is raised on it when one was given.
    void ShowBanner(std::shared_ptr<BannerEvents> i_BannerEvents) override;
    /// Shown on the current holder, if any.
    void ShowBanner();
    /// Destroyed and then Hidden on the current holder, if any.
    void HideBanner() override { BannerAdDestroyedEvent(); }
    void DestroyBanner() override {}
    void SimulateFailedBannerLoad() override {}
    void OnAppPause(bool) override {}

    void OnBannerAdScreenPresentedEvent() { ShowBanner(); }
    void BannerAdDestroyedEvent();
    void BannerAdScreenDismissedEvent();

    const std::shared_ptr<BannerEvents>& CurrentHolder() const { return m_BannerEventsDummy; }
    bool IsBannerRequested() const { return m_IsBannerRequested; }

    static void Reflect(th::Reflector<TovanBanner>& r) {
        r.Field("AndroidPlacementId", &TovanBanner::AndroidPlacementId)
            .Field("IOSPlacementId", &TovanBanner::IOSPlacementId);
    }

private:
    std::shared_ptr<BannerEvents> m_BannerEventsDummy;
    bool m_IsBannerRequested = false;
};

} // namespace VelmoraSDKSlim
