#pragma once
// Handle to a sequence: a timeline of tweens and callbacks that plays as one tween.
#include "platform/tween/Tween.h"

namespace th {

/// Build a sequence before it starts (in the frame it is made, or before its delay has passed);
/// entries added later are refused. A tween put into a sequence stops being updated, killed or
/// looked up on its own; the sequence owns it and kills it with itself. A nested tween's delay and
/// loops count in its length; endless loops count as one cycle there. Callbacks fire in time order
/// whichever way the timeline plays (Yoyo); ties in the order they were added. The timeline
/// runs linearly: an ease set on the sequence itself is ignored.
class Sequence : public Tween {
public:
    Sequence() = default;

    /// Adds i_Tween at the current end of the timeline.
    Sequence& Append(Tween i_Tween);
    /// Adds i_Tween at the start time of the last appended or joined entry.
    Sequence& Join(Tween i_Tween);
    /// Adds i_Tween at i_Time seconds; the timeline grows when it ends later.
    Sequence& Insert(float i_Time, Tween i_Tween);
    Sequence& AppendInterval(float i_Seconds);
    Sequence& AppendCallback(std::function<void()> i_Fn);
    Sequence& InsertCallback(float i_Time, std::function<void()> i_Fn);

    // Same settings as Tween, returning the sequence for chaining.
    Sequence& SetDelay(float i_S) {
        Tween::SetDelay(i_S);
        return *this;
    }
    Sequence& SetLoops(int i_N, eLoopType i_T = eLoopType::Restart) {
        Tween::SetLoops(i_N, i_T);
        return *this;
    }
    Sequence& SetId(int i_Id) {
        Tween::SetId(i_Id);
        return *this;
    }
    Sequence& SetTarget(const void* i_T, std::shared_ptr<LifeBlock> i_L = {}) {
        Tween::SetTarget(i_T, std::move(i_L));
        return *this;
    }
    template <class T>
    requires std::derived_from<T, Object> Sequence& SetTarget(const T* i_O) {
        Tween::SetTarget(i_O);
        return *this;
    }
    Sequence& SetUpdate(eTweenUpdate i_K, bool i_I = false) {
        Tween::SetUpdate(i_K, i_I);
        return *this;
    }
    Sequence& SetUpdate(bool i_I) {
        Tween::SetUpdate(i_I);
        return *this;
    }
    Sequence& OnStart(std::function<void()> i_F) {
        Tween::OnStart(std::move(i_F));
        return *this;
    }
    Sequence& OnUpdate(std::function<void()> i_F) {
        Tween::OnUpdate(std::move(i_F));
        return *this;
    }
    Sequence& OnStepComplete(std::function<void()> i_F) {
        Tween::OnStepComplete(std::move(i_F));
        return *this;
    }
    Sequence& OnComplete(std::function<void()> i_F) {
        Tween::OnComplete(std::move(i_F));
        return *this;
    }
    Sequence& OnKill(std::function<void()> i_F) {
        Tween::OnKill(std::move(i_F));
        return *this;
    }

private:
    friend class TweenSystem;
    Sequence(TweenSystem* i_System, std::uint32_t i_Index, std::uint32_t i_Generation)
        : Tween(i_System, i_Index, i_Generation) {}
};

} // namespace th
