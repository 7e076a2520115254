#pragma once
#include <functional>
#include <string>

#include "kit/ads/IAdNetworkError.h"
#include "platform/core/Event.h"

using RewardVideoOpen = std::function<void(const std::string& i_Placement)>;
using RewardVideoClose = std::function<void(const std::string& i_Placement, bool i_IsRVSuccess)>;
using RewardVideoSuccess = std::function<void(const std::string& i_Placement)>;
using RewardVideoFail =
    std::function<void(const std::string& i_Placement, const IAdNetworkError& i_AdNetworkError)>;

/// What happens to a rewarded video, reported by the adapter through the holder of the request.
/// Subscribe from any thread; the adapters raise on the main thread.
class RewardVideoEvents {
public:
    /// "None" marks a missing placement.
    std::string PlacementId = "None";
    /// The user earned the reward.
    th::Event<const std::string&> SuccessEvent;
    /// The ad is being displayed.
    th::Event<const std::string&> OpenEvent;
    /// The ad was dismissed; the flag tells whether the reward was earned during this showing.
    th::Event<const std::string&, bool> CloseEvent;
    /// The network failed to display the ad.
    th::Event<const std::string&, const IAdNetworkError&> FailEvent;

    void OnOpened() const;
    void OnSuccess() const;
    void OnClosed(bool i_IsRVSuccess) const;
    void OnFailed(const IAdNetworkError& i_AdNetworkError) const;

    /// As BannerEvents::ResetCallbacks.
    void ResetCallbacks(const RewardVideoEvents& i_GlobalEvents, const RewardVideoSuccess& i_SuccessCallback,
                        const RewardVideoOpen& i_OpenCallback, const RewardVideoClose& i_CloseCallback,
                        const RewardVideoFail& i_FailCallback, const std::string& i_PlacementId);
    /// As BannerEvents::InjectCallBacks.
    void InjectCallBacks(const RewardVideoEvents& i_Other, bool i_Append);
};
