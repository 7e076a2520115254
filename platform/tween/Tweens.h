/*
 * Forwards calls to the TweenSystem that System() returns and keeps no state of its own. The calls
 * that make tweens pass their arguments through templates, so the overloads and default arguments
 * of TweenSystem apply without being restated here. The kill and query calls have fixed signatures
 * instead, with their defaults repeated. Since the engine is looked up per call, tweens made under
 * one engine cannot be reached through these shortcuts once another is current.
 */
#pragma once
// Static shortcuts to the current engine's TweenSystem (created on first use):
//   th::Tweens::To(getter, setter, 1.f, 0.5f).SetEase(th::eEase::OutBack).SetLoops(2, th::eLoopType::Yoyo);
// Main thread only; throws std::logic_error when no engine exists on this thread.
#include <initializer_list>
#include <span>
#include <utility>

#include "platform/tween/TweenSystem.h"

namespace th {

class Tweens {
public:
    /// The current engine's tween system.
    static TweenSystem& System();

    // The overload is chosen inside TweenSystem::To, after deduction here. A bare braced list
    // cannot be deduced, so an end value needs its type: Vector3{1, 2, 3}, not {1, 2, 3}.
    template <class... A> static Tween To(A&&... i_Args) { return System().To(std::forward<A>(i_Args)...); }
    template <class... A> static Tween RotateTo(A&&... i_Args) {
        return System().RotateTo(std::forward<A>(i_Args)...);
    }
    template <class... A> static Tween FillTo(A&&... i_Args) {
        return System().FillTo(std::forward<A>(i_Args)...);
    }
    template <class... A> static Tween Shake(A&&... i_Args) {
        return System().Shake(std::forward<A>(i_Args)...);
    }
    template <class... A> static Tween Move(A&&... i_Args) {
        return System().Move(std::forward<A>(i_Args)...);
    }
    template <class... A> static Tween MoveLocal(A&&... i_Args) {
        return System().MoveLocal(std::forward<A>(i_Args)...);
    }
    template <class... A> static Tween ScaleTo(A&&... i_Args) {
        return System().ScaleTo(std::forward<A>(i_Args)...);
    }
    // The type of the end value picks the overload: a Quaternion takes no mode, a Vector3 in
    // degrees may be followed by an eRotateMode.
    template <class... A> static Tween Rotate(A&&... i_Args) {
        return System().Rotate(std::forward<A>(i_Args)...);
    }
    template <class... A> static Tween RotateLocal(A&&... i_Args) {
        return System().RotateLocal(std::forward<A>(i_Args)...);
    }
    template <class... A> static Tween ShakePosition(A&&... i_Args) {
        return System().ShakePosition(std::forward<A>(i_Args)...);
    }
    static Sequence NewSequence() { return System().CreateSequence(); }

    static int KillById(int i_Id, bool i_Complete = false) { return System().KillById(i_Id, i_Complete); }
    static int KillByTarget(const void* i_Target, bool i_Complete = false) {
        return System().KillByTarget(i_Target, i_Complete);
    }
    static int KillAll(bool i_Complete = false) { return System().KillAll(i_Complete); }
    static int KillAllExcept(std::span<const int> i_Ids, bool i_Complete = false) {
        return System().KillAllExcept(i_Ids, i_Complete);
    }
    // Lets a call list its ids in braces: KillAllExcept({3, 7}) spares ids 3 and 7.
    static int KillAllExcept(std::initializer_list<int> i_Ids, bool i_Complete = false) {
        return System().KillAllExcept(i_Ids, i_Complete);
    }
    static bool IsTweening(int i_Id, bool i_PlayingOnly = false) {
        return System().IsTweening(i_Id, i_PlayingOnly);
    }
    // A pointer selects this overload; a literal 0 is an int and selects the id one.
    static bool IsTweening(const void* i_Target, bool i_PlayingOnly = false) {
        return System().IsTweening(i_Target, i_PlayingOnly);
    }
};

} // namespace th
