#pragma once
#include <memory>
#include <string>

#include "kit/ads/AdapterSupport.h"
#include "kit/ads/IInterstitial.h"
#include "kit/ads/InterstitialEvents.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace VelmoraSDKSlim {

/// The MAX interstitial unit. Open is raised inside the show request; Shown (then the game's sound
/// is muted), Close (then unmuted) and ShownFail reach the holder on the main thread, in the order
/// the network reported them. A dismissal or a display failure asks for the next ad. Main thread.
class MAXInterstitial : public ::IInterstitial {
public:
    /// Placement used when a request names none ("None"), on every platform.
    std::string AndroidPlacementId = "interstitial_android";
    std::string IOSPlacementId = "interstitial_ios";

    void Initialize() override;
    bool IsInterstitialAvailable() override;
    /// Outside the editor, with nothing ready, asks for a load instead and raises nothing.
    void ShowInterstitial(std::shared_ptr<InterstitialEvents> i_InterstitialEvents) override;
    void LoadInterstitial() override;
    void SimulateShownSuccessAndClose() override;
    /// Load failures have no effect: nothing is raised.
    void SimulateFailedInterstitialLoad() override;
    void OnDestroy() override;

    const std::shared_ptr<InterstitialEvents>& CurrentHolder() const { return m_InterstitialEventsDummy; }

    static void Reflect(th::Reflector<MAXInterstitial>& r) {
        r.Field("AndroidPlacementId", &MAXInterstitial::AndroidPlacementId)
            .Field("IOSPlacementId", &MAXInterstitial::IOSPlacementId);
    }

private:
    // The notification handlers: any thread, so they touch nothing but what they are given.
    static void OnDisplayed(const th::Ref<MAXInterstitial>& i_Self);
    static void OnHidden(const th::Ref<MAXInterstitial>& i_Self, th::IMaxSdk& i_Sdk,
                         const std::string& i_AdUnitId);
    static void OnDisplayFailed(const th::Ref<MAXInterstitial>& i_Self, const std::string& i_AdUnitId,
                                int i_ErrorCode);

    std::shared_ptr<InterstitialEvents> m_InterstitialEventsDummy;
    AdapterSupport::Subscriptions m_Notifications;
};

} // namespace VelmoraSDKSlim
