#pragma once
#include <functional>
#include <string>

#include "kit/ads/IAdNetworkError.h"
#include "platform/core/Event.h"

using InterstitialOpen = std::function<void(const std::string& i_Placement)>;
using InterstitialClose = std::function<void(const std::string& i_Placement)>;
using InterstitialShown = std::function<void(const std::string& i_Placement)>;
using InterstitialShownFail =
    std::function<void(const std::string& i_Placement, const IAdNetworkError& i_AdNetworkError)>;

/// What happens to an interstitial, reported by the adapter through the holder of the request.
/// Subscribe from any thread; the adapters raise on the main thread.
class InterstitialEvents {
public:
    /// "None" marks a missing placement.
    std::string PlacementId = "None";
    /// The show request was handed to the network.
    th::Event<const std::string&> OpenEvent;
    /// The ad was dismissed.
    th::Event<const std::string&> CloseEvent;
    /// The ad is being displayed: one interstitial watched.
    th::Event<const std::string&> ShownEvent;
    /// The network failed to display the ad.
    th::Event<const std::string&, const IAdNetworkError&> ShownFailEvent;

    void OnOpened() const;
    void OnClosed() const;
    void OnShownSuccess() const;
    void OnShownFailed(const IAdNetworkError& i_AdNetworkError) const;

    /// As BannerEvents::ResetCallbacks.
    void
    ResetCallbacks(const InterstitialEvents& i_GlobalEvents, const InterstitialShown& i_InterstitialShown,
                   const InterstitialOpen& i_InterstitialOpen, const InterstitialClose& i_InterstitialClose,
                   const InterstitialShownFail& i_InterstitialShownFail, const std::string& i_PlacementId);
    /// As BannerEvents::InjectCallBacks.
    void InjectCallBacks(const InterstitialEvents& i_Other, bool i_Append);
};
