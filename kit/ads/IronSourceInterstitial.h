#pragma once
#include <memory>
#include <string>

#include "kit/ads/IInterstitial.h"
#include "kit/ads/InterstitialEvents.h"
#include "kit/ads/IronSourceError.h"
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// The ironSource interstitial unit: requests do nothing and nothing is ever available. Its
/// handlers raise Open and ShownFail on the calling thread, and hand Shown (then mute) and Close
/// (then unmute) to the main thread.
class IronSourceInterstitial : public ::IInterstitial {
public:
    std::string AndroidPlacementId = "interstitial_android";
    std::string IOSPlacementId = "interstitial_ios";

    void Initialize() override {}
    bool IsInterstitialAvailable() override { return false; }
    void ShowInterstitial(std::shared_ptr<InterstitialEvents>) override {}
    void LoadInterstitial() override {}
    void SimulateShownSuccessAndClose() override;
    /// Builds the placeholder error and raises nothing.
    void SimulateFailedInterstitialLoad() override;

    void OnInterstitialLoadedEvent() {}
    void OnInterstitialLoadFailedEvent(const IronSourceError&) {}
    void OnInterstitialAdOpenedEvent();
    void OnInterstitialAdShowFailedEvent(const IronSourceError& i_IronSourceError);
    void OnInterstitialAdShowSucceededEvent();
    void OnInterstitialAdClosedEvent();

    const std::shared_ptr<InterstitialEvents>& CurrentHolder() const { return m_InterstitialEventsDummy; }

    static void Reflect(th::Reflector<IronSourceInterstitial>& r) {
        r.Field("AndroidPlacementId", &IronSourceInterstitial::AndroidPlacementId)
            .Field("IOSPlacementId", &IronSourceInterstitial::IOSPlacementId);
    }

private:
    std::shared_ptr<InterstitialEvents> m_InterstitialEventsDummy;
};

} // namespace VelmoraSDKSlim
