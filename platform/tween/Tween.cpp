/*
 * Fluent calls on a tween handle find the pooled slot by index and generation, and do nothing or
 * return a neutral value once that slot is gone. Calls that change the tween go through Slot(),
 * which also takes it off the fast lane so the next update sees the new setting. Calls that read
 * go through View(), which only refreshes the slot's position. Plain settings are written straight
 * into the slot; jumps, kills, From and new sequence entries are handed to the TweenSystem.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenSlot.h"
#include "platform/tween/TweenSystem.h"

namespace th {

namespace {
// Keeps the bit in Callbacks and the stored function in step, because GotoPosition tests the bit
// before it calls. The bit must be decided before the move empties i_Fn.
void SetCallback(TweenSlot& i_S, std::function<void()>& o_Slot, std::uint8_t i_Bit,
                 std::function<void()> i_Fn) {
    if (i_Fn)
        i_S.Callbacks |= i_Bit;
    else
        i_S.Callbacks &= std::uint8_t(~i_Bit);
    o_Slot = std::move(i_Fn);
}
} // namespace

TweenSlot* Tween::Slot() const { return m_System ? m_System->Resolve(m_Index, m_Generation) : nullptr; }
const TweenSlot* Tween::View() const { return m_System ? m_System->View(m_Index, m_Generation) : nullptr; }

bool Tween::IsActive() const { return View() != nullptr; }
bool Tween::IsPlaying() const {
    const TweenSlot* s = View();
    return s && s->Playing;
}
bool Tween::IsSequence() const {
    const TweenSlot* s = View();
    return s && s->Kind == TweenSlot::eKind::Sequence;
}

Tween& Tween::SetEase(eEase i_Ease) {
    if (TweenSlot* s = Slot()) {
        s->EaseType = i_Ease;
        s->C->CustomEase = nullptr;
        s->HasCustomEase = false;
    }
    return *this;
}
Tween& Tween::SetEase(EaseFunction i_Curve) {
    if (TweenSlot* s = Slot()) {
        // Read before the move. An empty curve clears the flag, so EaseAt goes back to the named
        // ease.
        s->HasCustomEase = static_cast<bool>(i_Curve);
        s->C->CustomEase = std::move(i_Curve);
    }
    return *this;
}
Tween& Tween::SetDelay(float i_Seconds) {
    // Position counts the delay, so changing it after the start would shift the tween's progress.
    // Negative or non-finite input becomes 0.
    if (TweenSlot* s = Slot(); s && !s->Started)
        s->Delay = std::isfinite(i_Seconds) ? std::max(0.f, i_Seconds) : 0.f;
    return *this;
}
Tween& Tween::SetLoops(int i_Count, eLoopType i_Type) {
    if (TweenSlot* s = Slot()) {
        // Any negative count means endless and 0 becomes one cycle: -5 gives -1, 0 gives 1.
        s->Loops = i_Count < 0 ? -1 : std::max(1, i_Count);
        s->LoopType = i_Type;
    }
    return *this;
}
Tween& Tween::SetId(int i_Id) {
    if (TweenSlot* s = Slot()) {
        s->C->Id = i_Id;
        // A separate flag, so that 0 works as an id like any other number.
        s->C->HasId = true;
    }
    return *this;
}
Tween& Tween::SetTarget(const void* i_Target, std::shared_ptr<LifeBlock> i_Life, const Object* i_Object) {
    if (TweenSlot* s = Slot()) {
        s->C->Target = i_Target;
        s->C->TargetObject = i_Object;
        s->HasLife = static_cast<bool>(i_Life);
        s->C->Life = std::move(i_Life);
    }
    return *this;
}
Tween& Tween::SetUpdate(eTweenUpdate i_Kind, bool i_IgnoreTimeScale) {
    if (TweenSlot* s = Slot()) {
        s->UpdateKind = i_Kind;
        s->IgnoreTimeScale = i_IgnoreTimeScale;
    }
    return *this;
}
Tween& Tween::SetUpdate(bool i_IgnoreTimeScale) {
    if (TweenSlot* s = Slot()) s->IgnoreTimeScale = i_IgnoreTimeScale;
    return *this;
}
Tween& Tween::SetRelative(bool i_Relative) {
    // CaptureStart consumes the flag when the tween starts, so a later change could have no
    // effect.
    if (TweenSlot* s = Slot(); s && !s->Started) s->Relative = i_Relative;
    return *this;
}
Tween& Tween::From(bool i_Relative) {
    if (TweenSlot* s = Slot()) m_System->ApplyFrom(*s, i_Relative);
    return *this;
}
Tween& Tween::SetSnapping(bool i_Snapping) {
    if (TweenSlot* s = Slot()) s->Snapping = i_Snapping;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> i_Fn) {
    if (TweenSlot* s = Slot()) SetCallback(*s, s->C->OnStart, TweenSlot::k_OnStart, std::move(i_Fn));
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> i_Fn) {
    if (TweenSlot* s = Slot()) SetCallback(*s, s->C->OnUpdate, TweenSlot::k_OnUpdate, std::move(i_Fn));
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> i_Fn) {
    if (TweenSlot* s = Slot())
        SetCallback(*s, s->C->OnStepComplete, TweenSlot::k_OnStepComplete, std::move(i_Fn));
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> i_Fn) {
    if (TweenSlot* s = Slot()) SetCallback(*s, s->C->OnComplete, TweenSlot::k_OnComplete, std::move(i_Fn));
    return *this;
}
Tween& Tween::OnKill(std::function<void()> i_Fn) {
    if (TweenSlot* s = Slot()) SetCallback(*s, s->C->OnKill, TweenSlot::k_OnKill, std::move(i_Fn));
    return *this;
}

Tween& Tween::Pause() {
    // Slot() has already taken the tween off the lane, which does not look at Playing.
    if (TweenSlot* s = Slot()) s->Playing = false;
    return *this;
}
Tween& Tween::Play() {
    if (TweenSlot* s = Slot()) s->Playing = true;
    return *this;
}

namespace {
// Refuses Goto and Kill on a nested tween, whose position is set by its sequence's timeline.
bool Nested(const TweenSlot& i_S, const char* i_What) {
    if (i_S.C->Parent == TweenSlot::k_NoParent) return false;
    Log::Warning("Tween::", i_What, ": a tween inside a sequence is driven by its sequence");
    return true;
}
} // namespace

Tween& Tween::Goto(float i_Seconds, bool i_AndPlay) {
    if (TweenSlot* s = Slot(); s && !Nested(*s, "Goto")) m_System->Goto(*s, i_Seconds, i_AndPlay);
    return *this;
}
void Tween::Kill(bool i_Complete) {
    if (TweenSlot* s = Slot(); s && !Nested(*s, "Kill")) m_System->Kill(*s, i_Complete);
}

int Tween::Id() const {
    const TweenSlot* s = View();
    return s ? s->C->Id : 0;
}
bool Tween::HasId() const {
    const TweenSlot* s = View();
    return s && s->C->HasId;
}
float Tween::Duration() const {
    const TweenSlot* s = View();
    return s ? s->Duration : 0.f;
}
float Tween::Elapsed() const {
    const TweenSlot* s = View();
    // With a delay of 2, position 1.5 gives 0 and position 3.5 gives 1.5.
    return s ? float(std::max(0.0, s->Position - s->Delay)) : 0.f;
}
int Tween::CompletedLoops() const {
    const TweenSlot* s = View();
    if (!s || s->Position < s->Delay) return 0;
    // A zero-length tween has no cycle to divide by, so its loops count as done only once it has
    // completed.
    if (s->Duration <= 0) return s->Completed ? std::max(1, s->Loops) : 0;
    // Delay 1, duration 2 and position 6 give 5 / 2, so 2 finished cycles.
    const int n = int((s->Position - s->Delay) / s->Duration);
    return s->Loops < 0 ? n : std::min(n, s->Loops);
}

// ---------------------------------------------------------------------------------------------
// Sequence

Sequence& Sequence::Append(Tween i_Tween) {
    // The current length is the start time of the new entry, so it begins where the timeline ends
    // so far.
    if (TweenSlot* s = Slot()) m_System->AddToSequence(m_Index, s->Duration, i_Tween);
    return *this;
}
Sequence& Sequence::Join(Tween i_Tween) {
    if (TweenSlot* s = Slot()) m_System->AddToSequence(m_Index, s->C->LastEntryStart, i_Tween);
    return *this;
}
Sequence& Sequence::Insert(float i_Time, Tween i_Tween) {
    // Insert leaves Join's anchor where Append or Join put it; slots never move, so s stays valid.
    if (TweenSlot* s = Slot()) {
        // AddToSequence overwrites the anchor when it succeeds, hence the copy.
        const float last = s->C->LastEntryStart;
        if (m_System->AddToSequence(m_Index, i_Time, i_Tween)) s->C->LastEntryStart = last;
    }
    return *this;
}
Sequence& Sequence::AppendInterval(float i_Seconds) {
    // Adds no entry, only length: at 2 seconds, an interval of 0.5 makes the next Append start at
    // 2.5.
    if (TweenSlot* s = Slot(); s && !s->Started && std::isfinite(i_Seconds))
        s->SetDuration(s->Duration + std::max(0.f, i_Seconds));
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> i_Fn) {
    // Leaves Join's anchor alone, so a Join after this still lines up with the last tween.
    if (TweenSlot* s = Slot()) m_System->AddCallback(*s, s->Duration, std::move(i_Fn));
    return *this;
}
Sequence& Sequence::InsertCallback(float i_Time, std::function<void()> i_Fn) {
    if (TweenSlot* s = Slot()) m_System->AddCallback(*s, i_Time, std::move(i_Fn));
    return *this;
}

} // namespace th
