#pragma once
#include <functional>
#include <string>

#include "kit/ads/IAdNetworkError.h"
#include "platform/core/Event.h"

using BannerDestroyed = std::function<void(const std::string& i_Placement)>;
using BannerShown = std::function<void(const std::string& i_Placement)>;
using BannerHidden = std::function<void(const std::string& i_Placement)>;
using BannerFailed =
    std::function<void(const std::string& i_Placement, const IAdNetworkError& i_AdNetworkError)>;

/// What happens to a banner, reported by the adapter through the holder of the request. Subscribe
/// from any thread; the adapters raise on the main thread. A holder lives as long as its owner.
class BannerEvents {
public:
    /// "None" marks a missing placement.
    std::string PlacementId = "None";
    /// The banner was removed.
    th::Event<const std::string&> DestroyedEvent;
    /// The banner was put on screen.
    th::Event<const std::string&> ShownEvent;
    /// The banner was hidden; also reported right after Destroyed.
    th::Event<const std::string&> HiddenEvent;
    /// The network failed to load the banner.
    th::Event<const std::string&, const IAdNetworkError&> FailedEvent;

    void OnShown() const;
    void OnHidden() const;
    void OnDestroyed() const;
    void OnFailed(const IAdNetworkError& i_AdNetworkError) const;

    /// Prepares the holder for a new request: each list becomes a copy of the global holder's, then
    /// the given callbacks (any may be empty) are added last; a placement other than "None"
    /// replaces the holder's.
    void ResetCallbacks(const BannerEvents& i_GlobalEvents, const BannerShown& i_BannerShown,
                        const BannerHidden& i_BannerHidden, const BannerFailed& i_BannerFailed,
                        const BannerDestroyed& i_BannerDestroyed, const std::string& i_PlacementId);
    /// Appends i_Other's subscribers to each list, or (i_Append false) replaces each list by theirs.
    /// The placement stays.
    void InjectCallBacks(const BannerEvents& i_Other, bool i_Append);
};
