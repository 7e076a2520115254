#pragma once
#include <utility>

namespace VelmoraSDKSlim {

/// Runs the action when it is set (a std::function, a function pointer or an InlineAction).
template <class F, class... A> void InvokeSafe(F& i_Action, A&&... i_Args) {
    if (i_Action) i_Action(std::forward<A>(i_Args)...);
}
template <class F, class... A> void InvokeSafe(const F& i_Action, A&&... i_Args) {
    if (i_Action) i_Action(std::forward<A>(i_Args)...);
}

} // namespace VelmoraSDKSlim
