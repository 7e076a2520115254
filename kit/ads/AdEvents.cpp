// The three ad event holders share one way of raising and of being reset for a request.
#include "kit/ads/AdEventList.h"
#include "kit/ads/BannerEvents.h"
#include "kit/ads/InterstitialEvents.h"
#include "kit/ads/RewardVideoEvents.h"

#include <utility>

namespace AdEventList {
// "None" is the only value that leaves the holder's placement alone. With "Shop" stored, "None"
// keeps "Shop", while an empty string replaces it.
void TakePlacement(std::string& io_PlacementId, const std::string& i_PlacementId) {
    if (i_PlacementId != "None") io_PlacementId = i_PlacementId;
}
} // namespace AdEventList

namespace {
// The placement is copied first: a subscriber may reset the holder for a new request meanwhile.
template <class E, class... A>
void RaiseWithPlacement(const std::string& i_Placement, const E& i_Event, A&&... i_Args) {
    // i_Placement refers to the holder's own member, so without this copy a reset during the raise
    // would change the text under the remaining subscribers. The other arguments are forwarded by
    // reference and must stay valid until Raise returns.
    const std::string placement = i_Placement;
    i_Event.Raise(placement, std::forward<A>(i_Args)...);
}
} // namespace

void BannerEvents::OnShown() const { RaiseWithPlacement(PlacementId, ShownEvent); }
void BannerEvents::OnHidden() const { RaiseWithPlacement(PlacementId, HiddenEvent); }
void BannerEvents::OnDestroyed() const { RaiseWithPlacement(PlacementId, DestroyedEvent); }
// The error follows the placement in the subscriber's argument list.
void BannerEvents::OnFailed(const IAdNetworkError& i_AdNetworkError) const {
    RaiseWithPlacement(PlacementId, FailedEvent, i_AdNetworkError);
}

// Prepares the holder for one request. Each list is assigned afresh from the global holder, so
// callbacks of an earlier request drop out instead of firing again. An empty callback leaves that
// list with the global subscribers alone.
void BannerEvents::ResetCallbacks(const BannerEvents& i_GlobalEvents, const BannerShown& i_BannerShown,
                                  const BannerHidden& i_BannerHidden, const BannerFailed& i_BannerFailed,
                                  const BannerDestroyed& i_BannerDestroyed,
                                  const std::string& i_PlacementId) {
    AdEventList::Reset(ShownEvent, i_GlobalEvents.ShownEvent, i_BannerShown);
    AdEventList::Reset(HiddenEvent, i_GlobalEvents.HiddenEvent, i_BannerHidden);
    AdEventList::Reset(FailedEvent, i_GlobalEvents.FailedEvent, i_BannerFailed);
    AdEventList::Reset(DestroyedEvent, i_GlobalEvents.DestroyedEvent, i_BannerDestroyed);
    // Done for the whole holder, not per event: every raise after this reports the same placement.
    AdEventList::TakePlacement(PlacementId, i_PlacementId);
}

// Merges another holder's subscribers into this one, event by event. Without i_Append the holder's
// own subscribers are lost, even where the other list is empty. PlacementId is left as it was, so
// later raises still report this holder's placement.
void BannerEvents::InjectCallBacks(const BannerEvents& i_Other, bool i_Append) {
    AdEventList::Inject(DestroyedEvent, i_Other.DestroyedEvent, i_Append);
    AdEventList::Inject(ShownEvent, i_Other.ShownEvent, i_Append);
    AdEventList::Inject(HiddenEvent, i_Other.HiddenEvent, i_Append);
    AdEventList::Inject(FailedEvent, i_Other.FailedEvent, i_Append);
}

void InterstitialEvents::OnOpened() const { RaiseWithPlacement(PlacementId, OpenEvent); }
void InterstitialEvents::OnClosed() const { RaiseWithPlacement(PlacementId, CloseEvent); }
void InterstitialEvents::OnShownSuccess() const { RaiseWithPlacement(PlacementId, ShownEvent); }
// Raises ShownFailEvent alone; neither the shown nor the close subscribers are told of the failure
// here.
void InterstitialEvents::OnShownFailed(const IAdNetworkError& i_AdNetworkError) const {
    RaiseWithPlacement(PlacementId, ShownFailEvent, i_AdNetworkError);
}

// The parameters start with the shown callback while the lists below start with open. Shown, open
// and close are all raised with just the placement, so match them by name, not by position, when
// changing a call.
void InterstitialEvents::ResetCallbacks(const InterstitialEvents& i_GlobalEvents,
                                        const InterstitialShown& i_InterstitialShown,
                                        const InterstitialOpen& i_InterstitialOpen,
                                        const InterstitialClose& i_InterstitialClose,
                                        const InterstitialShownFail& i_InterstitialShownFail,
                                        const std::string& i_PlacementId) {
    AdEventList::Reset(OpenEvent, i_GlobalEvents.OpenEvent, i_InterstitialOpen);
    AdEventList::Reset(CloseEvent, i_GlobalEvents.CloseEvent, i_InterstitialClose);
    AdEventList::Reset(ShownEvent, i_GlobalEvents.ShownEvent, i_InterstitialShown);
    AdEventList::Reset(ShownFailEvent, i_GlobalEvents.ShownFailEvent, i_InterstitialShownFail);
    AdEventList::TakePlacement(PlacementId, i_PlacementId);
}

// Same rule as for banners: append keeps the present subscribers first, replace discards them. A
// new event in this holder needs a line here and in ResetCallbacks, or its subscribers would not
// carry over.
void InterstitialEvents::InjectCallBacks(const InterstitialEvents& i_Other, bool i_Append) {
    AdEventList::Inject(OpenEvent, i_Other.OpenEvent, i_Append);
    AdEventList::Inject(CloseEvent, i_Other.CloseEvent, i_Append);
    AdEventList::Inject(ShownEvent, i_Other.ShownEvent, i_Append);
    AdEventList::Inject(ShownFailEvent, i_Other.ShownFailEvent, i_Append);
}

void RewardVideoEvents::OnOpened() const { RaiseWithPlacement(PlacementId, OpenEvent); }
void RewardVideoEvents::OnSuccess() const { RaiseWithPlacement(PlacementId, SuccessEvent); }
// The flag is passed on as given; the holder does not remember whether OnSuccess was raised
// before, so the caller has to know the outcome.
void RewardVideoEvents::OnClosed(bool i_IsRVSuccess) const {
    RaiseWithPlacement(PlacementId, CloseEvent, i_IsRVSuccess);
}
void RewardVideoEvents::OnFailed(const IAdNetworkError& i_AdNetworkError) const {
    RaiseWithPlacement(PlacementId, FailEvent, i_AdNetworkError);
}

// Success comes first in the parameters here, then open, close and fail. As with the other
// holders, the global subscribers precede the request's own callback in each list.
void RewardVideoEvents::ResetCallbacks(const RewardVideoEvents& i_GlobalEvents,
                                       const RewardVideoSuccess& i_SuccessCallback,
                                       const RewardVideoOpen& i_OpenCallback,
                                       const RewardVideoClose& i_CloseCallback,
                                       const RewardVideoFail& i_FailCallback,
                                       const std::string& i_PlacementId) {
    AdEventList::Reset(SuccessEvent, i_GlobalEvents.SuccessEvent, i_SuccessCallback);
    AdEventList::Reset(OpenEvent, i_GlobalEvents.OpenEvent, i_OpenCallback);
    AdEventList::Reset(CloseEvent, i_GlobalEvents.CloseEvent, i_CloseCallback);
    AdEventList::Reset(FailEvent, i_GlobalEvents.FailEvent, i_FailCallback);
    AdEventList::TakePlacement(PlacementId, i_PlacementId);
}

// Copies subscribers only; the placement stays with this holder.
void RewardVideoEvents::InjectCallBacks(const RewardVideoEvents& i_Other, bool i_Append) {
    AdEventList::Inject(SuccessEvent, i_Other.SuccessEvent, i_Append);
    AdEventList::Inject(OpenEvent, i_Other.OpenEvent, i_Append);
    AdEventList::Inject(CloseEvent, i_Other.CloseEvent, i_Append);
    AdEventList::Inject(FailEvent, i_Other.FailEvent, i_Append);
}
