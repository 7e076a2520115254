#pragma once
// The one place where the engine catches what a hook or a callback throws.
#include <exception>
#include <string_view>
#include <typeinfo>
#include <utility>

namespace th {

class Object;

/// Runs a hook or callback on behalf of the engine (lifecycle hooks, contact reports, routines,
/// scheduled calls, event handlers, tween callbacks, UI listeners, queued actions): whatever it
/// throws is reported through ErrorReport with the hook's name and its owner (a component's type and
/// its object's path, an object's path, or a system's type), and goes no further, so the walk, the
/// scene load or the drain that called it goes on. Any thread; the owner must be alive.
class HookGuard {
public:
    /// Runs i_Fn; false when it threw. i_Owner is the component or object the hook belongs to (null
    /// for a free callback), or the type of the system whose hook it is.
    template <class O, class F> static bool Run(std::string_view i_Hook, const O& i_Owner, F&& i_Fn) {
        try {
            std::forward<F>(i_Fn)();
            return true;
        } catch (...) {
            Report(i_Hook, i_Owner, std::current_exception());
            return false;
        }
    }

    /// Reports an exception caught elsewhere (a routine keeps its own until the engine reads it).
    static void Report(std::string_view i_Hook, const Object* i_Owner, const std::exception_ptr& i_Error);
    static void Report(std::string_view i_Hook, const std::type_info& i_Owner,
                       const std::exception_ptr& i_Error);
};

} // namespace th
