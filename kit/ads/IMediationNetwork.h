#pragma once
#include <functional>
#include <memory>

#include "kit/ads/BannerEvents.h"
#include "kit/ads/IBanner.h"
#include "kit/ads/IInterstitial.h"
#include "kit/ads/IRewardVideo.h"
#include "kit/ads/InterstitialEvents.h"
#include "kit/ads/RewardVideoEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

/// An ad mediation network behind the ads manager: a component with its three format units under
/// it. Every request hands the adapter a holder, and the adapter reports what happens through it.
/// Main thread, except where an adapter says otherwise.
class IMediationNetwork : public th::Component {
public:
    /// True once the network has finished initialising.
    virtual bool IsInit() const = 0;
    virtual void SetIsInit(bool i_IsInit) = 0;
    /// Starts the network; i_InitializedCallback joins OnInitializedCallback, raised once when
    /// initialisation completes.
    virtual void Init(std::function<void()> i_InitializedCallback) = 0;
    /// Editor-time validation: SetRefs again.
    virtual void OnEditorValidate() = 0;
    /// Fills each unset unit from the adapter's children, inactive ones included.
    virtual void SetRefs() = 0;
    virtual bool IsInterstitialAvailable() = 0;
    virtual bool IsRewardVideoAvailable() = 0;
    virtual void ShowBanner(std::shared_ptr<BannerEvents> i_BannerEvents) = 0;
    virtual void ShowInterstitial(std::shared_ptr<InterstitialEvents> i_InterstitialEvents) = 0;
    virtual void ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_RewardVideoEvents) = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual void LoadInterstitial() = 0;
    /// Opens the network's own diagnostic screen, where it has one.
    virtual void ShowMediationDebugger() = 0;
    /// The app was paused (true) or resumed (false).
    virtual void OnAppPause(bool i_Pause) = 0;
    /// Raised each time the network reports that an interstitial finished loading.
    virtual th::Event<>& OnInterstitialAdReadyEvent() = 0;
    /// Raised when initialisation completes.
    virtual th::Event<>& OnInitializedCallback() = 0;
    virtual IBanner* Banner() const = 0;
    virtual IInterstitial* Interstitial() const = 0;
    virtual IRewardVideo* RewardVideo() const = 0;
};
