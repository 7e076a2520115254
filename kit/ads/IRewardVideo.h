#pragma once
#include <memory>

#include "kit/ads/RewardVideoEvents.h"
#include "platform/core/Component.h"

/// An adapter's rewarded-video unit, a component under its adapter. Loading is the unit's own
/// business. Main thread.
class IRewardVideo : public th::Component {
public:
    /// Called by the adapter once the network is ready; the unit subscribes to its network callbacks.
    virtual void Initialize() = 0;
    /// A rewarded video is loaded and can be shown now.
    virtual bool IsRewardVideoAvailable() = 0;
    /// The holder becomes current (when the unit takes the request): later events go through it.
    virtual void ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_RewardVideoEvents) = 0;
    /// Test hook: reports an earned reward and then a dismissal as the network would.
    virtual void SimulateShownSuccessAndClose() = 0;
    /// Test hook: reports a display failure and then a dismissal as the network would.
    virtual void SimulateFailedRewardVideoLoad() = 0;
};
