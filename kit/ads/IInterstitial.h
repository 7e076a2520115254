#pragma once
#include <memory>

#include "kit/ads/InterstitialEvents.h"
#include "platform/core/Component.h"

/// An adapter's interstitial unit, a component under its adapter. Main thread.
class IInterstitial : public th::Component {
public:
    /// Called by the adapter once the network is ready; the unit subscribes to its network callbacks.
    virtual void Initialize() = 0;
    /// An interstitial is loaded and can be shown now.
    virtual bool IsInterstitialAvailable() = 0;
    /// The holder becomes current: every later interstitial event is reported through it.
    virtual void ShowInterstitial(std::shared_ptr<InterstitialEvents> i_InterstitialEvents) = 0;
    virtual void LoadInterstitial() = 0;
    /// Test hook: reports a display and then a dismissal as the network would.
    virtual void SimulateShownSuccessAndClose() = 0;
    /// Test hook: reports a load failure as the network would.
    virtual void SimulateFailedInterstitialLoad() = 0;
};
