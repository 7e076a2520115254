#pragma once
// The callback lists of the ad event holders: th::Event lists copied by value, so a request holder
// starts from the global holder's subscribers as they stand and adds its own callbacks after them.
#include <functional>
#include <string>

#include "platform/core/Event.h"

namespace AdEventList {

/// The list becomes a copy of i_Global's, then i_Callback (when set) is added last.
template <class... A>
void Reset(th::Event<A...>& io_List, const th::Event<A...>& i_Global,
           const std::function<void(A...)>& i_Callback) {
    io_List.Assign(i_Global);
    if (i_Callback) io_List.AddLambda(i_Callback);
}

/// Appends i_Other's subscribers after the list's own, or replaces the list with a copy of them.
template <class... A> void Inject(th::Event<A...>& io_List, const th::Event<A...>& i_Other, bool i_Append) {
    if (i_Append)
        io_List.Append(i_Other);
    else
        io_List.Assign(i_Other);
}

/// A placement other than "None" replaces the holder's; "None" keeps the previous one.
void TakePlacement(std::string& io_PlacementId, const std::string& i_PlacementId);

} // namespace AdEventList
