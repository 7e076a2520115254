#pragma once
// The tween engine: a pool of tweens and sequences advanced in the engine's phases.
//
// Capacity: slots live in chunks of k_ChunkSize that are never moved or freed while the system
// lives; a killed tween's slot goes on a free list and is reused (its generation bumped, so old
// handles turn invalid). The pool grows by one chunk when the free list is empty, and the index
// lists grow with it, so once the peak number of live tweens has been reached nothing is allocated
// to create or advance a tween (callbacks the caller supplies may allocate when they do not fit in
// std::function's inline buffer). Reserve() pre-grows to a known peak.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenTypes.h"

namespace th {

class Transform;
struct TweenSlot;

class TweenSystem : public EngineSystem {
public:
    static constexpr std::size_t k_ChunkSize = 256;

    explicit TweenSystem(std::size_t i_InitialCapacity = k_ChunkSize);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // ---- Generic tweens through a getter and a setter (or a pointer that must outlive the tween).
    Tween To(std::function<float()> i_Get, std::function<void(const float&)> i_Set, float i_End,
             float i_Duration);
    Tween To(std::function<Vector2()> i_Get, std::function<void(const Vector2&)> i_Set, Vector2 i_End,
             float i_Duration);
    Tween To(std::function<Vector3()> i_Get, std::function<void(const Vector3&)> i_Set, Vector3 i_End,
             float i_Duration);
    Tween To(std::function<Color()> i_Get, std::function<void(const Color&)> i_Set, Color i_End,
             float i_Duration);
    /// Shortest way between the start and end rotations.
    Tween To(std::function<Quaternion()> i_Get, std::function<void(const Quaternion&)> i_Set,
             Quaternion i_End, float i_Duration);
    Tween To(float* i_Value, float i_End, float i_Duration);
    Tween To(Vector2* i_Value, Vector2 i_End, float i_Duration);
    Tween To(Vector3* i_Value, Vector3 i_End, float i_Duration);
    Tween To(Color* i_Value, Color i_End, float i_Duration);
    /// A rotation driven by Euler degrees; see eRotateMode (FastBeyond360 allows whole turns).
    Tween RotateTo(std::function<Quaternion()> i_Get, std::function<void(const Quaternion&)> i_Set,
                   Vector3 i_EndDegrees, float i_Duration, eRotateMode i_Mode = eRotateMode::Fast);
    /// An image-fill-like value: i_Target is clamped into [0, 1] before the tween is built.
    Tween FillTo(std::function<float()> i_Get, std::function<void(const float&)> i_Set, float i_Target,
                 float i_Duration);
    /// Shakes a position around its start value and ends exactly on it. i_Strength is the largest
    /// offset per axis; i_Vibrato the direction changes per second; i_Randomness (degrees, 0..180)
    /// how far each new direction may stray from the reverse of the last; i_FadeOut shrinks the
    /// offsets towards the end. Linear ease unless set.
    Tween Shake(std::function<Vector3()> i_Get, std::function<void(const Vector3&)> i_Set, float i_Duration,
                Vector3 i_Strength, int i_Vibrato = 10, float i_Randomness = 90, bool i_Snapping = false,
                bool i_FadeOut = true);
    Tween Shake(std::function<Vector3()> i_Get, std::function<void(const Vector3&)> i_Set, float i_Duration,
                float i_Strength, int i_Vibrato = 10, float i_Randomness = 90, bool i_Snapping = false,
                bool i_FadeOut = true);
    /// An empty sequence; fill it with Append/Insert in the same frame.
    Sequence CreateSequence();

    // ---- Transforms. The target is the transform; the tween stops silently when its object dies.
    Tween Move(Transform& i_T, Vector3 i_End, float i_Duration);
    Tween MoveLocal(Transform& i_T, Vector3 i_End, float i_Duration);
    Tween ScaleTo(Transform& i_T, Vector3 i_End, float i_Duration);
    Tween Rotate(Transform& i_T, Quaternion i_End, float i_Duration);
    Tween RotateLocal(Transform& i_T, Quaternion i_End, float i_Duration);
    Tween Rotate(Transform& i_T, Vector3 i_EndDegrees, float i_Duration,
                 eRotateMode i_Mode = eRotateMode::Fast);
    Tween RotateLocal(Transform& i_T, Vector3 i_EndDegrees, float i_Duration,
                      eRotateMode i_Mode = eRotateMode::Fast);
    /// Shakes the local position.
    Tween ShakePosition(Transform& i_T, float i_Duration, Vector3 i_Strength, int i_Vibrato = 10,
                        float i_Randomness = 90, bool i_Snapping = false, bool i_FadeOut = true);
    Tween ShakePosition(Transform& i_T, float i_Duration, float i_Strength, int i_Vibrato = 10,
                        float i_Randomness = 90, bool i_Snapping = false, bool i_FadeOut = true);

    // ---- Control over top-level tweens and sequences (not tweens nested in a sequence).
    // Each returns how many were killed; i_Complete jumps each to its end and runs OnComplete first.
    int KillById(int i_Id, bool i_Complete = false);
    int KillByTarget(const void* i_Target, bool i_Complete = false);
    int KillAll(bool i_Complete = false);
    /// Every tween except those whose id is in i_Ids (tweens without an id are killed).
    int KillAllExcept(std::span<const int> i_Ids, bool i_Complete = false);
    int KillAllExcept(std::initializer_list<int> i_Ids, bool i_Complete = false) {
        return KillAllExcept(std::span<const int>(i_Ids.begin(), i_Ids.size()), i_Complete);
    }
    /// True when a live tween has this id (with i_PlayingOnly: and is not paused).
    bool IsTweening(int i_Id, bool i_PlayingOnly = false) const;
    bool IsTweening(const void* i_Target, bool i_PlayingOnly = false) const;
    int PauseById(int i_Id);
    int PlayById(int i_Id);

    /// Live top-level tweens and sequences.
    std::size_t ActiveCount() const;
    /// Slots in the pool (live or free).
    std::size_t Capacity() const { return m_Chunks.size() * k_ChunkSize; }
    /// Grows the pool to hold at least i_Count tweens without allocating later.
    void Reserve(std::size_t i_Count);
    /// Seeds the generator behind shakes; the same seed gives the same shakes.
    void SetRandomSeed(std::uint64_t i_Seed) { m_RngState = i_Seed; }

    /// Advances every top-level tween of i_Kind by its delta (scaled, or unscaled when it ignores
    /// the time scale). The engine calls this from its phases; tests may call it directly.
    void Update(eTweenUpdate i_Kind, float i_DeltaTime, float i_UnscaledDeltaTime);

    void OnFixedUpdate(float i_FixedDeltaTime) override;
    void OnUpdate(float i_DeltaTime, float i_UnscaledDeltaTime) override;
    void OnLateUpdate(float i_DeltaTime, float i_UnscaledDeltaTime) override;

private:
    friend class Tween;
    friend class Sequence;

    // Resolve takes the tween off the fast lane (the caller may change it); View only brings its
    // position up to date.
    TweenSlot* Resolve(std::uint32_t i_Index, std::uint32_t i_Generation) const;
    const TweenSlot* View(std::uint32_t i_Index, std::uint32_t i_Generation) const;
    TweenSlot& SlotAt(std::uint32_t i_Index) const;
    std::uint32_t Create(int i_Kind, float i_Duration);
    Tween Handle(std::uint32_t i_Index) const;
    void Grow();

    // Moves a tween to i_Position (seconds since creation, delay included) and writes its value.
    // Returns true when it has reached its end. i_Callbacks false skips step and timeline callbacks.
    bool GotoPosition(TweenSlot& i_S, double i_Position, bool i_Callbacks);
    bool GotoSequence(TweenSlot& i_S, double i_Position, bool i_Callbacks);
    void RenderTimeline(TweenSlot& i_S, double i_From, double i_To, bool i_Callbacks, bool i_Inclusive);
    void StartTween(TweenSlot& i_S);
    void CaptureStart(TweenSlot& i_S);
    void ApplyFrom(TweenSlot& i_S, bool i_Relative);
    void WriteValue(TweenSlot& i_S, int i_Loop, float i_Eased);
    Vector3 ShakeOffset(TweenSlot& i_S, float i_T);
    // Runs a user callback; false when the tween did not survive it.
    bool Call(TweenSlot& i_S, const std::function<void()>& i_Fn);
    void Goto(TweenSlot& i_S, float i_Seconds, bool i_AndPlay);
    template <class T>
    Tween MakeTo(int i_Kind, std::function<T()> i_Get, std::function<void(const T&)> i_Set, T* i_Ptr,
                 const T& i_End, float i_Duration);
    struct DepthGuard;
    void Kill(TweenSlot& i_S, bool i_Complete);
    void MarkKilled(TweenSlot& i_S);
    void Release(std::uint32_t i_Index);
    void Flush();
    template <class Pred> int KillWhere(Pred i_Pred, bool i_Complete);
    bool AddToSequence(std::uint32_t i_SeqIndex, float i_Time, Tween i_Tween);
    void AddCallback(TweenSlot& i_Seq, float i_Time, std::function<void()> i_Fn);
    std::uint64_t NextRandom();

    // The fast lane: started float tweens written through a pointer, with no callbacks, no target
    // to watch, no custom ease and no snapping, mid-way through their cycles. Its arrays run
    // parallel to m_Active, so an update still walks tweens in creation order; runs of entries
    // with the same ease and phase are advanced in one tight loop. While an entry is on the lane
    // its position lives here and the slot's copy is stale; anything that reads or changes the
    // slot goes through Evict or SyncPosition first.
    // Tweens with a setter join too; their runs re-read everything after each call, since a
    // setter may do anything.
    struct Lane {
        // 0: off the lane; else 1 + ease + 32 x phase, + k_LaneUnscaled, + k_LaneSetter.
        std::vector<std::uint16_t> Tag;
        std::vector<std::uint8_t> LoopType;
        std::vector<double> Position, Delay, InvDuration, Limit;
        std::vector<float> Start, Change;
        std::vector<float*> Ptr;
        std::vector<const std::function<void(const float&)>*> Set;
    };
    static constexpr std::uint16_t k_LaneUnscaled = 256, k_LaneSetter = 512;
    void LaneReserve(std::size_t i_Count);
    void LanePushBack();
    void LaneMove(std::size_t i_From, std::size_t i_To);
    void LaneResize(std::size_t i_Count);
    void LaneErase(std::size_t i_At);
    void Evict(TweenSlot& i_S) const;
    void SyncPosition(const TweenSlot& i_S) const;
    void Admit(TweenSlot& i_S);
    void StepSlot(TweenSlot& i_S, float i_Step);
    template <int E, bool k_Setter>
    std::size_t RunLane(std::size_t i_Begin, std::size_t i_End, double i_Step);
    using LaneRunner = std::size_t (TweenSystem::*)(std::size_t, std::size_t, double);
    template <bool k_Setter, std::size_t... E> static constexpr auto LaneRunners(std::index_sequence<E...>);

    mutable Lane m_Lane;
    struct Chunk;
    std::vector<std::unique_ptr<Chunk>> m_Chunks;
    std::vector<std::uint32_t> m_Free;   // free slot indices, reused last-in first-out
    std::vector<std::uint32_t> m_Active; // top-level tweens in creation order
    int m_Depth = 0;                     // > 0 while tweens are being walked: slot release waits
    bool m_HasKilled = false;
    std::uint64_t m_RngState = 0x9e3779b97f4a7c15ull;
};

} // namespace th
