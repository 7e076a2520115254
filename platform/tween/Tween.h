#pragma once
// Handle to a pooled tween (or sequence) with the fluent settings API.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTypes.h"

namespace th {

class TweenSystem;
struct TweenSlot;

/// Index plus generation into a TweenSystem's pool. Copying is free. Once the tween is killed or
/// has completed, the handle is invalid: IsActive() is false and every call is a no-op. A handle
/// must not outlive the engine whose system made it. Main thread only.
///
/// Settings take effect at once; start values are read when the delay has passed (From reads the
/// current value at the call). Times are seconds on the tween's clock (scaled game time unless
/// SetUpdate(..., true)).
class Tween {
public:
    Tween() = default;

    /// True while the tween exists (playing, paused or waiting on its delay).
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    /// Active and not paused.
    bool IsPlaying() const;
    /// True for handles made by CreateSequence.
    bool IsSequence() const;

    Tween& SetEase(eEase i_Ease);
    /// A custom curve: progress [0, 1] to eased progress. Overrides the named ease.
    Tween& SetEase(EaseFunction i_Curve);
    /// Seconds before the first cycle starts (and before start values are read).
    Tween& SetDelay(float i_Seconds);
    /// i_Count cycles, -1 endless. Incremental on a sequence behaves as Restart.
    Tween& SetLoops(int i_Count, eLoopType i_Type = eLoopType::Restart);
    Tween& SetId(int i_Id);
    /// Identity used by KillByTarget and IsTweening; with a LifeBlock the tween stops silently
    /// (no callbacks) once the block reads dead. i_Object, when the target is one, is named in the
    /// report of a callback that throws.
    Tween& SetTarget(const void* i_Target, std::shared_ptr<LifeBlock> i_Life = {},
                     const Object* i_Object = nullptr);
    template <class T>
    requires std::derived_from<T, Object> Tween& SetTarget(const T* i_Object) {
        return SetTarget(static_cast<const void*>(i_Object), i_Object ? i_Object->Life() : nullptr, i_Object);
    }
    /// Engine phase that advances the tween, and whether it runs on unscaled (real) time.
    Tween& SetUpdate(eTweenUpdate i_Kind, bool i_IgnoreTimeScale = false);
    /// Keeps the phase; true runs on unscaled time.
    Tween& SetUpdate(bool i_IgnoreTimeScale);
    /// The end value is an offset from the start value read when the tween starts.
    Tween& SetRelative(bool i_Relative = true);
    /// Turns the tween around: the given end value becomes the start, applied now, and the
    /// current value becomes the end. With i_Relative the start is current + given.
    Tween& From(bool i_Relative = false);
    /// Rounds every written component to a whole number.
    Tween& SetSnapping(bool i_Snapping = true);

    Tween& OnStart(std::function<void()> i_Fn);
    Tween& OnUpdate(std::function<void()> i_Fn);
    /// After each finished cycle.
    Tween& OnStepComplete(std::function<void()> i_Fn);
    Tween& OnComplete(std::function<void()> i_Fn);
    /// When the tween goes away for any reason but a destroyed target.
    Tween& OnKill(std::function<void()> i_Fn);

    Tween& Pause();
    Tween& Play();
    /// Jumps to i_Seconds into the tween (the delay not counted; beyond the end completes it) and
    /// pauses, or plays on from there with i_AndPlay. Step and timeline callbacks on the way are
    /// skipped.
    Tween& Goto(float i_Seconds, bool i_AndPlay = false);
    /// Stops the tween. With i_Complete it first jumps to its end values and runs OnComplete
    /// (an endless tween ends its current cycle). Nested tweens of a sequence cannot be killed alone.
    void Kill(bool i_Complete = false);
    void Complete() { Kill(true); }

    int Id() const;
    bool HasId() const;
    /// Length of one cycle in seconds (a sequence: its timeline).
    float Duration() const;
    /// Seconds played, the delay not counted.
    float Elapsed() const;
    int CompletedLoops() const;

    bool operator==(const Tween&) const = default;

protected:
    friend class TweenSystem;
    Tween(TweenSystem* i_System, std::uint32_t i_Index, std::uint32_t i_Generation)
        : m_System(i_System), m_Index(i_Index), m_Generation(i_Generation) {}
    // Slot() is for changing the tween; View() for reading it (cheaper for tweens on the fast lane).
    TweenSlot* Slot() const;
    const TweenSlot* View() const;

    TweenSystem* m_System = nullptr;
    std::uint32_t m_Index = 0;
    std::uint32_t m_Generation = 0;
};

} // namespace th
