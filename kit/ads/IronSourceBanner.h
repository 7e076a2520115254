#pragma once
#include <memory>
#include <string>

#include "kit/ads/BannerEvents.h"
#include "kit/ads/IBanner.h"
#include "kit/ads/IronSourceError.h"
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// The ironSource banner unit. The adapter has no network side: the requests do nothing, and the
/// notification handlers below turn ironSource's reports into holder events, on the calling thread.
class IronSourceBanner : public ::IBanner {
public:
    std::string AndroidPlacementId = "banner_android";
    std::string IOSPlacementId = "banner_ios";

    /// The banner's ad unit: the game settings' IronSourceAndroidID on Android, IronSourceAppleID
    /// elsewhere (the app key's choice). Throws std::logic_error when no GameSettings asset exists.
    const std::string& AdUnitId() const;

    void Initialize() override {}
    void ShowBanner(std::shared_ptr<BannerEvents>) override {}
    void ShowBanner() {}
    void HideBanner() override {}
    void DestroyBanner() override {}
    void OnAppPause(bool) override {}
    /// Failed with code 100 and "Dummy Description": the placeholder error answers constants.
    void SimulateFailedBannerLoad() override;

    // Notification handlers; each does nothing while there is no current holder.
    void OnBannerAdScreenPresentedEvent(const std::string& i_AdUnitId);
    void BannerAdScreenDismissedEvent();
    void BannerAdDestroyedEvent();
    void BannerAdLoadFailedEvent(const IronSourceError& i_IronSourceError);

    const std::shared_ptr<BannerEvents>& CurrentHolder() const { return m_BannerEventsDummy; }

    static void Reflect(th::Reflector<IronSourceBanner>& r) {
        r.Field("AndroidPlacementId", &IronSourceBanner::AndroidPlacementId)
            .Field("IOSPlacementId", &IronSourceBanner::IOSPlacementId);
    }

private:
    std::shared_ptr<BannerEvents> m_BannerEventsDummy;
    [[maybe_unused]] bool m_IsBannerRequested = false;
};

} // namespace VelmoraSDKSlim
