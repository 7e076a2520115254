#pragma once
#include <memory>

#include "kit/ads/BannerEvents.h"
#include "platform/core/Component.h"

/// An adapter's banner unit, a component under its adapter. Main thread.
class IBanner : public th::Component {
public:
    /// Called by the adapter once the network is ready; the unit subscribes to its network callbacks.
    virtual void Initialize() = 0;
    /// The holder becomes current: every later banner event is reported through it until the next show.
    virtual void ShowBanner(std::shared_ptr<BannerEvents> i_BannerEvents) = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    /// Test hook: reports a load failure as the network would.
    virtual void SimulateFailedBannerLoad() = 0;
    virtual void OnAppPause(bool i_Pause) = 0;
};
