/*
 * Advances all tweens of a pool once per engine phase. Slots sit in fixed chunks and are reused
 * under a new generation; m_Active lists the top-level tweens in order, and the lane arrays run
 * parallel to it, index for index. A plain float tween moves onto the lane after a step on the
 * slot path, and from then until Evict its current position lives in the lane, not in the slot.
 * Everything else goes through GotoPosition, with sequences driving their nested tweens
 * recursively. Killing only marks a slot; the outermost DepthGuard releases it and closes the
 * gaps.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/core/HookGuard.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenSlot.h"

namespace th {

using eKind = TweenSlot::eKind;
using eState = TweenSlot::eState;

namespace {

// The Pack overloads leave unused components at 0, so Add and Sub can treat all four alike.
TweenValue Pack(float i_V) { return {{i_V, 0, 0, 0}}; }
TweenValue Pack(const Vector2& i_V) { return {{i_V.x, i_V.y, 0, 0}}; }
TweenValue Pack(const Vector3& i_V) { return {{i_V.x, i_V.y, i_V.z, 0}}; }
TweenValue Pack(const Color& i_V) { return {{i_V.r, i_V.g, i_V.b, i_V.a}}; }
TweenValue Pack(const Quaternion& i_V) { return {{i_V.x, i_V.y, i_V.z, i_V.w}}; }
Vector3 AsVector3(const TweenValue& i_V) { return {i_V.v[0], i_V.v[1], i_V.v[2]}; }
// The constructor takes w first, while Pack stores it last.
Quaternion AsQuaternion(const TweenValue& i_V) { return Quaternion(i_V.v[3], i_V.v[0], i_V.v[1], i_V.v[2]); }

// The default covers Vector3; the other three-component kinds return from WriteValue before they
// would need a count.
int ComponentCount(eKind i_Kind) {
    switch (i_Kind) {
        case eKind::Float: return 1;
        case eKind::Vector2: return 2;
        case eKind::Color:
        case eKind::Quaternion: return 4;
        default: return 3;
    }
}

TweenValue Add(const TweenValue& i_A, const TweenValue& i_B) {
    TweenValue r;
    for (int c = 0; c < 4; ++c) r.v[c] = i_A.v[c] + i_B.v[c];
    return r;
}
TweenValue Sub(const TweenValue& i_A, const TweenValue& i_B) {
    TweenValue r;
    for (int c = 0; c < 4; ++c) r.v[c] = i_A.v[c] - i_B.v[c];
    return r;
}

// Shortest-way slerp; exact at both ends so a finished tween lands on the very end value.
Quaternion SlerpShortest(const Quaternion& i_A, const Quaternion& i_B, float i_T) {
    // Exact comparison is intended: only the very ends skip the arithmetic and its rounding.
    if (i_T == 0) return i_A;
    if (i_T == 1) return i_B;
    Quaternion b = i_B;
    float d = glm::dot(i_A, b);
    // A quaternion and its negation are the same rotation. A negative dot product means the long
    // way round, so one end is flipped.
    if (d < 0) {
        b = -b;
        d = -d;
    }
    // For nearly equal rotations sin(theta) is close to 0 and the division below would lose
    // precision, so a normalized linear blend is used.
    if (d > 0.9995f) return glm::normalize(i_A * (1 - i_T) + b * i_T);
    const float theta = std::acos(std::min(d, 1.f));
    const float s = std::sin(theta);
    return (i_A * std::sin((1 - i_T) * theta) + b * std::sin(i_T * theta)) * (1 / s);
}

// i_Times whole applications of the rotation i_Delta (cycles of an incremental rotation).
Quaternion RotationPower(const Quaternion& i_Delta, int i_Times) {
    // Choosing the sign with w >= 0 keeps the angle at 180 degrees or less, so the repeats turn
    // the same short way as the slerp.
    Quaternion d = i_Delta.w < 0 ? -i_Delta : i_Delta;
    const float angle = glm::angle(d);
    // Without a noticeable angle the axis is not well defined; the identity stands for any number
    // of repeats.
    if (angle < 1e-6f) return Quaternion(1, 0, 0, 0);
    // A 90 degree step taken 3 times is one rotation of 270 degrees about the same axis.
    return glm::angleAxis(angle * float(i_Times), glm::axis(d));
}

// Advances the state and returns a mixed value. The same starting state gives the same sequence,
// which ShakeOffset relies on to rebuild its directions from the seed.
std::uint64_t SplitMix(std::uint64_t& io_State) {
    std::uint64_t z = (io_State += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
// Keeps the top 24 bits and scales by 2^-24. That many bits fit a float exactly, so the result
// stays in [0, 1) and does not round up to 1.
float Unit(std::uint64_t& io_State) { return float(SplitMix(io_State) >> 40) * (1.f / 16777216.f); }

Vector3 RandomDirection(std::uint64_t& io_Rng) {
    // A uniform height and a uniform angle around the z axis give directions spread evenly over
    // the sphere.
    const float z = Unit(io_Rng) * 2 - 1;
    const float phi = Unit(io_Rng) * 2 * std::numbers::pi_v<float>;
    // Rounding may push 1 - z * z slightly below zero, which sqrt would turn into NaN.
    const float r = std::sqrt(std::max(0.f, 1 - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// The reverse of i_Last, turned by up to i_Degrees about a random axis perpendicular to it.
Vector3 NextShakeDirection(const Vector3& i_Last, float i_Degrees, std::uint64_t& io_Rng) {
    const Vector3 base = -i_Last;
    // The cross product vanishes for parallel vectors, so the helper axis is one that base does
    // not lie along. i_Last has to be of unit length for the 0.9 test to hold.
    const Vector3 helper = std::abs(base.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    const Vector3 perp = glm::normalize(glm::cross(base, helper));
    const float spin = Unit(io_Rng) * 2 * std::numbers::pi_v<float>;
    const float tilt = glm::radians(i_Degrees) * Unit(io_Rng);
    // Spinning one perpendicular about base reaches every perpendicular axis.
    const Vector3 axis = glm::angleAxis(spin, base) * perp;
    return glm::normalize(glm::angleAxis(tilt, axis) * base);
}

// At least 2, because ShakeOffset divides by n - 1 and needs a point between the two ends. Vibrato
// 10 over 0.5 s gives 5 segments; over 0.1 s it would give 1 and is raised to 2.
int ShakeSegments(const TweenSlot& i_S) { return std::max(2, int(float(i_S.C->Vibrato) * i_S.Duration)); }

// A direct pointer wins over the getter. T must be the type the slot was made with, since the
// pointer is cast without a check.
template <class T> T ReadAccess(const TweenSlot& i_S, const T& i_Fallback) {
    if (i_S.Ptr) return *static_cast<const T*>(i_S.Ptr);
    if (auto* a = std::get_if<TweenAccess<T>>(&i_S.C->Access); a && a->Get) return a->Get();
    return i_Fallback;
}

// Mirrors ReadAccess: pointer first, then setter. Without either, the value is dropped silently.
template <class T> void WriteAccess(TweenSlot& i_S, const T& i_V) {
    if (i_S.Ptr)
        *static_cast<T*>(i_S.Ptr) = i_V;
    else if (auto* a = std::get_if<TweenAccess<T>>(&i_S.C->Access); a && a->Set)
        a->Set(i_V);
}

// Reads the property in the form its kind interpolates. Euler tweens read a quaternion but work in
// degrees, while AxisAdd keeps the quaternion and holds degrees only in its change.
TweenValue ReadValue(const TweenSlot& i_S) {
    switch (i_S.Kind) {
        case eKind::Float: return Pack(ReadAccess<float>(i_S, 0.f));
        case eKind::Vector2: return Pack(ReadAccess<Vector2>(i_S, Vector2(0)));
        case eKind::Vector3:
        case eKind::Shake: return Pack(ReadAccess<Vector3>(i_S, Vector3(0)));
        case eKind::Color: return Pack(ReadAccess<Color>(i_S, Color()));
        case eKind::Quaternion:
        case eKind::AxisAdd: return Pack(ReadAccess<Quaternion>(i_S, Quaternion(1, 0, 0, 0)));
        case eKind::Euler:
            return Pack(EulerFromQuaternion(ReadAccess<Quaternion>(i_S, Quaternion(1, 0, 0, 0))));
        case eKind::Sequence: break;
    }
    return {};
}

// The cycle a played time belongs to, where an exact end still counts to the cycle it closes: with
// cycles of 1 s, 2.0 gives 1 and 2.5 gives 2. The cap keeps the conversion to int in range.
int LoopIndex(double i_Played, double i_Cycle) {
    if (i_Cycle <= 0 || i_Played <= 0) return 0;
    return int(std::min(std::ceil(i_Played / i_Cycle) - 1, double(INT_MAX - 1)));
}

int LoopCount(const TweenSlot& i_S) { return i_S.Endless() ? INT_MAX : std::max(1, i_S.Loops); }

// Cycles finished at i_Position (delay included).
int CompletedCycles(const TweenSlot& i_S, double i_Position) {
    const double played = i_Position - i_S.Delay;
    if (played < 0) return 0;
    if (i_S.Duration <= 0) return LoopCount(i_S);
    // Unlike LoopIndex, an exact end counts as finished here: 2.0 s of 1 s cycles gives 2. Callers
    // subtract two such counts to learn how many cycle ends a step crossed.
    return int(std::min(std::floor(played / i_S.Duration), double(LoopCount(i_S))));
}

// The flag in the slot saves touching the cold block when there is no custom curve.
float EaseAt(const TweenSlot& i_S, float i_T) {
    return i_S.HasCustomEase ? i_S.C->CustomEase(i_T) : Ease::Evaluate(i_S.EaseType, i_T);
}

// Where i_X cycles played (i_X >= 0) falls: the cycle, capped at i_LastLoop (a cycle's exact end
// still belongs to it), and the time within it, running backwards in a yoyo's odd cycles. Every
// path computes a tween's place with this.
struct CyclePoint {
    int Loop;
    float T;
};
// i_X must fit an int; callers cap it or refuse larger values. For 2.0 the loop steps back to 1
// with t = 1, and for 2.25 it is 2 with t = 0.25. Under Yoyo, 1.25 falls in odd cycle 1 and gives
// t = 0.75.
[[gnu::always_inline]] inline CyclePoint CycleAt(double i_X, eLoopType i_Type, int i_LastLoop) {
    int loop = int(i_X);
    if (loop > 0 && double(loop) == i_X) --loop;
    float t = float(i_X - loop);
    if (loop > i_LastLoop) { // past the end: the end of the last cycle
        loop = i_LastLoop;
        t = 1;
    }
    if (i_Type == eLoopType::Yoyo && (loop & 1)) t = 1 - t;
    return {loop, t};
}

} // namespace

// Slot i and cold block i belong together; Grow links them. Chunks are held by pointer, so adding
// one moves no existing slot.
struct TweenSystem::Chunk {
    TweenSlot Slots[k_ChunkSize];
    TweenSlot::Cold Colds[k_ChunkSize];
};

// Keeps slots from being released while callbacks may still hold or run them.
struct TweenSystem::DepthGuard {
    // Guards nest, and only the outermost one flushes. Until then m_Active is not compacted and
    // killed slots keep their contents, so loops and references further up the stack stay usable.
    explicit DepthGuard(TweenSystem& i_S) : S(i_S) { ++S.m_Depth; }
    ~DepthGuard() {
        if (--S.m_Depth == 0 && S.m_HasKilled) S.Flush();
    }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    TweenSystem& S;
};

TweenSystem::TweenSystem(std::size_t i_InitialCapacity) {
    // At least one slot is asked for, so the first chunk always exists.
    Reserve(std::max<std::size_t>(1, i_InitialCapacity));
}

// Defined here because Chunk is an incomplete type outside this file's code, and destroying the
// chunks needs its full definition.
TweenSystem::~TweenSystem() = default;

// ---------------------------------------------------------------------------------------------
// Pool

void TweenSystem::Grow() {
    // Must be read before the chunk is added: it is the index of the new chunk's first slot.
    const auto base = static_cast<std::uint32_t>(Capacity());
    auto chunk = std::make_unique<Chunk>();
    for (std::size_t i = 0; i < k_ChunkSize; ++i) chunk->Slots[i].C = &chunk->Colds[i];
    m_Chunks.push_back(std::move(chunk));
    // The lists get room for every slot at once, so Create and Release can push without
    // reallocating.
    m_Free.reserve(Capacity());
    m_Active.reserve(Capacity());
    LaneReserve(Capacity());
    // Pushed from high to low because Create pops from the back: the lowest new index is handed
    // out first.
    for (std::uint32_t i = k_ChunkSize; i-- > 0;) m_Free.push_back(base + i);
}

void TweenSystem::Reserve(std::size_t i_Count) {
    while (Capacity() < i_Count) Grow();
}

TweenSlot& TweenSystem::SlotAt(std::uint32_t i_Index) const {
    // No bounds check; Resolve and View compare with Capacity() before they get here.
    return m_Chunks[i_Index / k_ChunkSize]->Slots[i_Index % k_ChunkSize];
}

// Lookup for callers that will change the tween. A slot already marked killed counts as gone even
// before it is released. Evict hands the position back to the slot, and a later step may put the
// tween on the lane again.
TweenSlot* TweenSystem::Resolve(std::uint32_t i_Index, std::uint32_t i_Generation) const {
    if (i_Index >= Capacity()) return nullptr;
    TweenSlot& s = SlotAt(i_Index);
    if (s.Generation != i_Generation || s.State != eState::Alive) return nullptr;
    Evict(s);
    return &s;
}

// Lookup for readers: the tween stays on the lane and only its position is copied into the slot.
const TweenSlot* TweenSystem::View(std::uint32_t i_Index, std::uint32_t i_Generation) const {
    if (i_Index >= Capacity()) return nullptr;
    const TweenSlot& s = SlotAt(i_Index);
    if (s.Generation != i_Generation || s.State != eState::Alive) return nullptr;
    SyncPosition(s);
    return &s;
}

Tween TweenSystem::Handle(std::uint32_t i_Index) const {
    return Tween(const_cast<TweenSystem*>(this), i_Index, SlotAt(i_Index).Generation);
}

// Takes a free slot, whose fields are at their defaults, and appends it to m_Active. May grow the
// pool, which can move the lane arrays but not the slots.
std::uint32_t TweenSystem::Create(int i_Kind, float i_Duration) {
    if (m_Free.empty()) Grow();
    const std::uint32_t index = m_Free.back();
    m_Free.pop_back();
    TweenSlot& s = SlotAt(index);
    s.State = eState::Alive;
    s.Kind = static_cast<eKind>(i_Kind);
    s.SetDuration(std::isfinite(i_Duration) ? std::max(0.f, i_Duration) : 0.f);
    // ActivePos, the m_Active entry and the lane entry have to agree on one index, so the three
    // are added together.
    s.ActivePos = static_cast<std::uint32_t>(m_Active.size());
    m_Active.push_back(index);
    LanePushBack();
    return index;
}

void TweenSystem::Release(std::uint32_t i_Index) {
    TweenSlot& s = SlotAt(i_Index);
    // Nested tweens are not in m_Active, so Flush does not meet them; their sequence has to
    // release them.
    for (const auto& e : s.C->Entries)
        if (e.Child != TweenSlot::k_NoParent) Release(e.Child);
    std::vector<TweenSlot::Entry> entries = std::move(s.C->Entries);
    entries.clear(); // keeps its capacity for the next sequence in this slot
    // The new generation makes old handles fail in Resolve and View. Wrapping past the largest
    // value gives 0, which is skipped because a default handle carries 0.
    const std::uint32_t generation = s.Generation + 1;
    TweenSlot::Cold* cold = s.C;
    *cold = TweenSlot::Cold{};
    cold->Entries = std::move(entries);
    // This also clears C, which must be put back: the link to the cold block lasts as long as the
    // slot.
    s = TweenSlot{};
    s.C = cold;
    s.Generation = generation == 0 ? 1 : generation;
    m_Free.push_back(i_Index);
}

// Ends a tween at once for its handles, while its memory waits for Flush. OnKill is left to the
// caller and runs after the marking, so the callback already sees an inactive handle.
void TweenSystem::MarkKilled(TweenSlot& i_S) {
    // Without this a lane run would go on advancing the killed tween.
    Evict(i_S);
    i_S.State = eState::Killed;
    m_HasKilled = true;
    // Nested tweens go with their sequence, at every depth, since Release will recycle their slots
    // too.
    for (const auto& e : i_S.C->Entries)
        if (e.Child != TweenSlot::k_NoParent && SlotAt(e.Child).State == eState::Alive)
            MarkKilled(SlotAt(e.Child));
}

void TweenSystem::Flush() {
    m_HasKilled = false;
    std::size_t w = 0;
    // Compacts in place and keeps the order: for alive, killed, alive, the third entry moves from
    // index 2 to 1 and its ActivePos becomes 1. The lane entry moves along so both stay parallel.
    for (std::size_t r = 0; r < m_Active.size(); ++r) {
        const std::uint32_t index = m_Active[r];
        TweenSlot& s = SlotAt(index);
        if (s.State == eState::Alive) {
            if (w != r) LaneMove(r, w);
            s.ActivePos = static_cast<std::uint32_t>(w);
            m_Active[w++] = index;
        } else {
            Release(index);
        }
    }
    m_Active.resize(w);
    LaneResize(w);
}

// ---------------------------------------------------------------------------------------------
// Fast lane

void TweenSystem::LaneReserve(std::size_t i_Count) {
    // Every lane column needs a line here, in LaneResize and in LaneMove; one left out would no
    // longer match m_Active.
    m_Lane.Tag.reserve(i_Count);
    m_Lane.LoopType.reserve(i_Count);
    m_Lane.Position.reserve(i_Count);
    m_Lane.Delay.reserve(i_Count);
    m_Lane.InvDuration.reserve(i_Count);
    m_Lane.Limit.reserve(i_Count);
    m_Lane.Start.reserve(i_Count);
    m_Lane.Change.reserve(i_Count);
    m_Lane.Ptr.reserve(i_Count);
    m_Lane.Set.reserve(i_Count);
}

void TweenSystem::LanePushBack() { LaneResize(m_Lane.Tag.size() + 1); }

void TweenSystem::LaneResize(std::size_t i_Count) {
    // Tag 0 means not on the lane. The other columns of such an entry are not read until Admit
    // fills them.
    m_Lane.Tag.resize(i_Count, 0);
    m_Lane.LoopType.resize(i_Count);
    m_Lane.Position.resize(i_Count);
    m_Lane.Delay.resize(i_Count);
    m_Lane.InvDuration.resize(i_Count);
    m_Lane.Limit.resize(i_Count);
    m_Lane.Start.resize(i_Count);
    m_Lane.Change.resize(i_Count);
    m_Lane.Ptr.resize(i_Count);
    m_Lane.Set.resize(i_Count);
}

void TweenSystem::LaneMove(std::size_t i_From, std::size_t i_To) {
    m_Lane.Tag[i_To] = m_Lane.Tag[i_From];
    m_Lane.LoopType[i_To] = m_Lane.LoopType[i_From];
    m_Lane.Position[i_To] = m_Lane.Position[i_From];
    m_Lane.Delay[i_To] = m_Lane.Delay[i_From];
    m_Lane.InvDuration[i_To] = m_Lane.InvDuration[i_From];
    m_Lane.Limit[i_To] = m_Lane.Limit[i_From];
    m_Lane.Start[i_To] = m_Lane.Start[i_From];
    m_Lane.Change[i_To] = m_Lane.Change[i_From];
    m_Lane.Ptr[i_To] = m_Lane.Ptr[i_From];
    m_Lane.Set[i_To] = m_Lane.Set[i_From];
}

// Closes the gap by shifting later entries down one. The caller removes the same index from
// m_Active and corrects ActivePos.
void TweenSystem::LaneErase(std::size_t i_At) {
    for (std::size_t i = i_At + 1; i < m_Lane.Tag.size(); ++i) LaneMove(i, i - 1);
    LaneResize(m_Lane.Tag.size() - 1);
}

// Ends the lane's ownership of the position. Does nothing for a tween not on the lane, or for a
// nested one, whose ActivePos lies beyond the arrays.
void TweenSystem::Evict(TweenSlot& i_S) const {
    const std::uint32_t p = i_S.ActivePos;
    if (p < m_Lane.Tag.size() && m_Lane.Tag[p] != 0) {
        // The position is the only lane value that changes while a tween is on it, so nothing else
        // needs copying back.
        i_S.Position = m_Lane.Position[p];
        m_Lane.Tag[p] = 0;
    }
}

void TweenSystem::SyncPosition(const TweenSlot& i_S) const {
    const std::uint32_t p = i_S.ActivePos;
    // The const_cast only refreshes a stale copy; the lane's value stays the valid one until
    // Evict.
    if (p < m_Lane.Tag.size() && m_Lane.Tag[p] != 0)
        const_cast<TweenSlot&>(i_S).Position = m_Lane.Position[p];
}

// Puts a tween the slot path has just advanced on the lane when nothing about it needs that path.
void TweenSystem::Admit(TweenSlot& i_S) {
    const std::uint32_t p = i_S.ActivePos;
    // Each condition is something the lane does not check per frame. A tween that later gains a
    // callback, target or pause through its handle is evicted by Slot() and tested here again
    // after its next step.
    if (p >= m_Lane.Tag.size() || i_S.State != eState::Alive || i_S.Kind != eKind::Float || !i_S.Started ||
        !i_S.Playing || i_S.Completed || i_S.Callbacks != 0 || i_S.HasLife || i_S.HasCustomEase ||
        i_S.Snapping || i_S.Duration <= 0)
        return;
    const std::function<void(const float&)>* set = nullptr;
    if (!i_S.Ptr) {
        const auto* a = std::get_if<TweenAccess<float>>(&i_S.C->Access);
        if (!a || !a->Set) return;
        // Points into the slot's cold block, which neither moves nor changes its accessors while
        // the tween lives.
        set = &a->Set;
    }
    if (i_S.C->Parent != TweenSlot::k_NoParent) return;
    // Runners are compiled per named ease, so an unset one has to be resolved now.
    const eEase ease = i_S.EaseType == eEase::Unset ? k_DefaultEase : i_S.EaseType;
    // The 1 keeps 0 free for an entry not on the lane. Ease 3 in phase 1 gives 1 + 3 + 32 = 36;
    // Update subtracts 1 and reads ease 35 & 31 = 3 and phase 35 >> 5 = 1. Equal tags therefore
    // mean same ease, phase, clock and way of writing.
    m_Lane.Tag[p] =
        static_cast<std::uint16_t>((1 + int(ease) + 32 * int(i_S.UpdateKind)) |
                                   (i_S.IgnoreTimeScale ? k_LaneUnscaled : 0) | (set ? k_LaneSetter : 0));
    m_Lane.Set[p] = set;
    m_Lane.LoopType[p] = static_cast<std::uint8_t>(i_S.LoopType);
    m_Lane.Position[p] = i_S.Position;
    m_Lane.Delay[p] = i_S.Delay;
    m_Lane.InvDuration[p] = i_S.InvDuration;
    // Playing time at which the tween ends: 3 cycles of 2 s give 6. Infinity lets an endless tween
    // pass the same comparison.
    m_Lane.Limit[p] = i_S.Endless() ? HUGE_VAL : double(i_S.Duration) * i_S.Loops;
    m_Lane.Start[p] = i_S.Start.v[0];
    m_Lane.Change[p] = i_S.Change.v[0];
    m_Lane.Ptr[p] = static_cast<float*>(i_S.Ptr);
}

std::uint64_t TweenSystem::NextRandom() { return SplitMix(m_RngState); }

// ---------------------------------------------------------------------------------------------
// Creation

template <class T>
Tween TweenSystem::MakeTo(int i_Kind, std::function<T()> i_Get, std::function<void(const T&)> i_Set, T* i_Ptr,
                          const T& i_End, float i_Duration) {
    // The property is not read here; StartTween does that once the delay is over. Until the handle
    // is returned the tween has default settings.
    const std::uint32_t index = Create(i_Kind, i_Duration);
    TweenSlot& s = SlotAt(index);
    s.C->Access.emplace<TweenAccess<T>>(TweenAccess<T>{std::move(i_Get), std::move(i_Set)});
    // The value must outlive the tween: it is written through this pointer unless a LifeBlock
    // given to SetTarget reads dead.
    s.Ptr = i_Ptr;
    s.C->End = Pack(i_End);
    return Handle(index);
}

Tween TweenSystem::To(std::function<float()> i_Get, std::function<void(const float&)> i_Set, float i_End,
                      float i_D) {
    return MakeTo<float>(int(eKind::Float), std::move(i_Get), std::move(i_Set), nullptr, i_End, i_D);
}
Tween TweenSystem::To(std::function<Vector2()> i_Get, std::function<void(const Vector2&)> i_Set,
                      Vector2 i_End, float i_D) {
    return MakeTo<Vector2>(int(eKind::Vector2), std::move(i_Get), std::move(i_Set), nullptr, i_End, i_D);
}
Tween TweenSystem::To(std::function<Vector3()> i_Get, std::function<void(const Vector3&)> i_Set,
                      Vector3 i_End, float i_D) {
    return MakeTo<Vector3>(int(eKind::Vector3), std::move(i_Get), std::move(i_Set), nullptr, i_End, i_D);
}
Tween TweenSystem::To(std::function<Color()> i_Get, std::function<void(const Color&)> i_Set, Color i_End,
                      float i_D) {
    return MakeTo<Color>(int(eKind::Color), std::move(i_Get), std::move(i_Set), nullptr, i_End, i_D);
}
Tween TweenSystem::To(std::function<Quaternion()> i_Get, std::function<void(const Quaternion&)> i_Set,
                      Quaternion i_End, float i_D) {
    return MakeTo<Quaternion>(int(eKind::Quaternion), std::move(i_Get), std::move(i_Set), nullptr, i_End,
                              i_D);
}
// Pointer forms pass empty accessors, since Ptr takes precedence when reading and writing.
Tween TweenSystem::To(float* i_Value, float i_End, float i_D) {
    return MakeTo<float>(int(eKind::Float), {}, {}, i_Value, i_End, i_D);
}
Tween TweenSystem::To(Vector2* i_Value, Vector2 i_End, float i_D) {
    return MakeTo<Vector2>(int(eKind::Vector2), {}, {}, i_Value, i_End, i_D);
}
Tween TweenSystem::To(Vector3* i_Value, Vector3 i_End, float i_D) {
    return MakeTo<Vector3>(int(eKind::Vector3), {}, {}, i_Value, i_End, i_D);
}
Tween TweenSystem::To(Color* i_Value, Color i_End, float i_D) {
    return MakeTo<Color>(int(eKind::Color), {}, {}, i_Value, i_End, i_D);
}

Tween TweenSystem::RotateTo(std::function<Quaternion()> i_Get, std::function<void(const Quaternion&)> i_Set,
                            Vector3 i_EndDegrees, float i_D, eRotateMode i_Mode) {
    // Fast turns the degrees into one rotation and takes the shortest way, so 720 degrees would
    // not turn at all. FastBeyond360 interpolates the degrees themselves and makes both turns.
    // LocalAxisAdd applies growing degrees on top of the start rotation.
    switch (i_Mode) {
        case eRotateMode::Fast:
            return MakeTo<Quaternion>(int(eKind::Quaternion), std::move(i_Get), std::move(i_Set), nullptr,
                                      QuaternionFromEuler(i_EndDegrees), i_D);
        case eRotateMode::FastBeyond360:
        case eRotateMode::LocalAxisAdd: {
            Tween t =
                MakeTo<Quaternion>(int(i_Mode == eRotateMode::FastBeyond360 ? eKind::Euler : eKind::AxisAdd),
                                   std::move(i_Get), std::move(i_Set), nullptr, Quaternion(1, 0, 0, 0), i_D);
            // These two kinds keep degrees in End, so the identity rotation passed above is
            // replaced.
            SlotAt(t.m_Index).C->End = Pack(i_EndDegrees);
            return t;
        }
    }
    return {};
}

Tween TweenSystem::FillTo(std::function<float()> i_Get, std::function<void(const float&)> i_Set,
                          float i_Target, float i_D) {
    // Clamping leaves NaN as it is, so NaN is tested first and becomes 0.
    const float target = std::isnan(i_Target) ? 0.f : std::clamp(i_Target, 0.f, 1.f);
    return To(std::move(i_Get), std::move(i_Set), target, i_D);
}

Tween TweenSystem::Shake(std::function<Vector3()> i_Get, std::function<void(const Vector3&)> i_Set, float i_D,
                         Vector3 i_Strength, int i_Vibrato, float i_Randomness, bool i_Snapping,
                         bool i_FadeOut) {
    Tween t =
        MakeTo<Vector3>(int(eKind::Shake), std::move(i_Get), std::move(i_Set), nullptr, Vector3(0), i_D);
    TweenSlot& s = SlotAt(t.m_Index);
    s.C->ShakeStrength = i_Strength;
    // These bounds feed ShakeSegments and NextShakeDirection, which do not check their input
    // again.
    s.C->Vibrato = std::max(1, i_Vibrato);
    s.C->Randomness = std::clamp(i_Randomness, 0.f, 180.f);
    s.Snapping = i_Snapping;
    s.C->FadeOut = i_FadeOut;
    // One seed for the tween's whole life: jumping or rewinding to a time gives the same offset
    // again.
    s.C->Seed = NextRandom();
    // Segments of equal length in time need linear progress; an ease set later through the handle
    // warps their spacing.
    s.EaseType = eEase::Linear;
    return t;
}

Tween TweenSystem::Shake(std::function<Vector3()> i_Get, std::function<void(const Vector3&)> i_Set, float i_D,
                         float i_Strength, int i_Vibrato, float i_Randomness, bool i_Snapping,
                         bool i_FadeOut) {
    return Shake(std::move(i_Get), std::move(i_Set), i_D, Vector3(i_Strength), i_Vibrato, i_Randomness,
                 i_Snapping, i_FadeOut);
}

Sequence TweenSystem::CreateSequence() {
    // Starts with length 0; each added entry extends it.
    const std::uint32_t index = Create(int(eKind::Sequence), 0);
    return Sequence(this, index, SlotAt(index).Generation);
}

namespace {
// The tweens below capture a raw Transform pointer. The life block of its game object lets Update
// and GotoPosition notice that the object is dead before they advance such a tween.
std::shared_ptr<LifeBlock> LifeOf(Transform& i_T) { return i_T.GetGameObject().Life(); }
} // namespace

Tween TweenSystem::Move(Transform& i_T, Vector3 i_End, float i_D) {
    Transform* t = &i_T;
    // The target is the Transform, here and in the functions below, so KillByTarget and IsTweening
    // need its address and not that of the game object.
    return To([t] { return t->Position(); }, [t](const Vector3& v) { t->SetPosition(v); }, i_End, i_D)
        .SetTarget(t, LifeOf(i_T), &i_T.GetGameObject());
}
Tween TweenSystem::MoveLocal(Transform& i_T, Vector3 i_End, float i_D) {
    Transform* t = &i_T;
    return To([t] { return t->LocalPosition(); }, [t](const Vector3& v) { t->SetLocalPosition(v); }, i_End,
              i_D)
        .SetTarget(t, LifeOf(i_T), &i_T.GetGameObject());
}
Tween TweenSystem::ScaleTo(Transform& i_T, Vector3 i_End, float i_D) {
    Transform* t = &i_T;
    return To([t] { return t->LocalScale(); }, [t](const Vector3& v) { t->SetLocalScale(v); }, i_End, i_D)
        .SetTarget(t, LifeOf(i_T), &i_T.GetGameObject());
}
Tween TweenSystem::Rotate(Transform& i_T, Quaternion i_End, float i_D) {
    Transform* t = &i_T;
    return To([t] { return t->Rotation(); }, [t](const Quaternion& q) { t->SetRotation(q); }, i_End, i_D)
        .SetTarget(t, LifeOf(i_T), &i_T.GetGameObject());
}
Tween TweenSystem::RotateLocal(Transform& i_T, Quaternion i_End, float i_D) {
    Transform* t = &i_T;
    return To([t] { return t->LocalRotation(); }, [t](const Quaternion& q) { t->SetLocalRotation(q); }, i_End,
              i_D)
        .SetTarget(t, LifeOf(i_T), &i_T.GetGameObject());
}
Tween TweenSystem::Rotate(Transform& i_T, Vector3 i_EndDegrees, float i_D, eRotateMode i_Mode) {
    Transform* t = &i_T;
    return RotateTo([t] { return t->Rotation(); }, [t](const Quaternion& q) { t->SetRotation(q); },
                    i_EndDegrees, i_D, i_Mode)
        .SetTarget(t, LifeOf(i_T), &i_T.GetGameObject());
}
Tween TweenSystem::RotateLocal(Transform& i_T, Vector3 i_EndDegrees, float i_D, eRotateMode i_Mode) {
    Transform* t = &i_T;
    return RotateTo([t] { return t->LocalRotation(); }, [t](const Quaternion& q) { t->SetLocalRotation(q); },
                    i_EndDegrees, i_D, i_Mode)
        .SetTarget(t, LifeOf(i_T), &i_T.GetGameObject());
}
Tween TweenSystem::ShakePosition(Transform& i_T, float i_D, Vector3 i_Strength, int i_Vibrato,
                                 float i_Randomness, bool i_Snapping, bool i_FadeOut) {
    Transform* t = &i_T;
    return Shake([t] { return t->LocalPosition(); }, [t](const Vector3& v) { t->SetLocalPosition(v); }, i_D,
                 i_Strength, i_Vibrato, i_Randomness, i_Snapping, i_FadeOut)
        .SetTarget(t, LifeOf(i_T), &i_T.GetGameObject());
}
Tween TweenSystem::ShakePosition(Transform& i_T, float i_D, float i_Strength, int i_Vibrato,
                                 float i_Randomness, bool i_Snapping, bool i_FadeOut) {
    // One number shakes all three axes with the same strength.
    return ShakePosition(i_T, i_D, Vector3(i_Strength), i_Vibrato, i_Randomness, i_Snapping, i_FadeOut);
}

// ---------------------------------------------------------------------------------------------
// Values

void TweenSystem::CaptureStart(TweenSlot& i_S) {
    // No segment is cached yet, so the first ShakeOffset call computes one.
    i_S.C->ShakeSegment = -1;
    // From has already fixed both ends, and a sequence has no value of its own.
    if (i_S.FromSet || i_S.Kind == eKind::Sequence) return;
    i_S.Start = ReadValue(i_S);
    switch (i_S.Kind) {
        case eKind::Quaternion:
            // The offset is applied in the start rotation's own frame. Change is not needed, since
            // WriteValue interpolates between Start and End.
            if (i_S.Relative) i_S.C->End = Pack(AsQuaternion(i_S.Start) * AsQuaternion(i_S.C->End));
            return;
        case eKind::AxisAdd: i_S.Change = i_S.C->End; return;
        case eKind::Shake: return;
        default:
            // End turns from an offset into an absolute value: start 2 with offset 3 gives end 5
            // and change 3. A second run would add the offset twice, so this happens only at the
            // start.
            if (i_S.Relative) i_S.C->End = Add(i_S.Start, i_S.C->End);
            i_S.Change = Sub(i_S.C->End, i_S.Start);
            return;
    }
}

void TweenSystem::ApplyFrom(TweenSlot& i_S, bool i_Relative) {
    // Covers the WriteValue call below.
    DepthGuard guard(*this); // the setter may kill tweens
    if (i_S.Kind == eKind::Shake || i_S.Kind == eKind::AxisAdd || i_S.Kind == eKind::Sequence) {
        Log::Warning("Tween::From: not available for shakes, axis-add rotations and sequences");
        return;
    }
    // Turning around happens once and only before the start; a second call would swap the ends
    // again.
    if (i_S.Started || i_S.FromSet) return;
    const TweenValue current = ReadValue(i_S);
    const TweenValue given = i_S.C->End;
    // Current 2 and given 5 start at 5 and end at 2, a change of -3. Relative, they start at 7
    // with a change of -5. Rotations combine by multiplication instead of a sum.
    if (i_S.Kind == eKind::Quaternion)
        i_S.Start = i_Relative ? Pack(AsQuaternion(current) * AsQuaternion(given)) : given;
    else
        i_S.Start = i_Relative ? Add(current, given) : given;
    i_S.C->End = current;
    i_S.Change = Sub(i_S.C->End, i_S.Start);
    // Keeps CaptureStart from replacing the start with the value just written.
    i_S.FromSet = true;
    // Written at once, so the property shows its start value even while a delay is running.
    if (!i_S.TargetDead()) WriteValue(i_S, 0, 0.f);
}

Vector3 TweenSystem::ShakeOffset(TweenSlot& i_S, float i_T) {
    const int n = ShakeSegments(i_S);
    // Progress measured in segments. With n = 5, i_T = 0.5 gives u = 2.5: segment 2, halfway
    // between points 2 and 3. At i_T = 1, u equals n and the min keeps it in the last segment.
    const float u = std::clamp(i_T, 0.f, 1.f) * float(n);
    const int k = std::min(int(u), n - 1);
    // The two end points are cached, so the walk runs only when another segment is entered.
    if (k != i_S.C->ShakeSegment) {
        // Walk the direction chain from the seed: points 0 and n are the start itself, the points in
        // between sit at the strength (shrinking linearly with fade-out) in alternating directions.
        std::uint64_t rng = i_S.C->Seed;
        Vector3 dir(0), from(0), to(0);
        // Each direction depends on the one before and on the generator's state, so the walk must
        // begin at point 1 even for a late segment.
        for (int p = 1; p <= k + 1; ++p) {
            dir = p == 1 ? RandomDirection(rng) : NextShakeDirection(dir, i_S.C->Randomness, rng);
            // With n = 5 the points 1 to 4 get 1, 0.75, 0.5 and 0.25 of the strength.
            const float amp = i_S.C->FadeOut ? float(n - p) / float(n - 1) : 1.f;
            const Vector3 point = p == n ? Vector3(0) : dir * amp * i_S.C->ShakeStrength;
            if (p == k) from = point;
            if (p == k + 1) to = point;
        }
        i_S.C->ShakeSegment = k;
        i_S.C->ShakeFrom = from;
        i_S.C->ShakeTo = to;
    }
    return glm::mix(i_S.C->ShakeFrom, i_S.C->ShakeTo, u - float(k));
}

void TweenSystem::WriteValue(TweenSlot& i_S, int i_Loop, float i_Eased) {
    // Incremental adds the finished cycles to the eased progress: start 0, change 10, loop 2 and
    // eased 0.5 give m = 2.5 and the value 25. Other loop types ignore i_Loop.
    const int cycles = i_S.LoopType == eLoopType::Incremental ? i_Loop : 0;
    const float m = float(cycles) + i_Eased;
    // At m == 1 this writes End itself, because start plus change may miss it by a rounding error.
    if (i_S.Kind == eKind::Float && i_S.Ptr && !i_S.Snapping) { // the hot path
        *static_cast<float*>(i_S.Ptr) = m == 1 ? i_S.C->End.v[0] : i_S.Start.v[0] + i_S.Change.v[0] * m;
        return;
    }
    switch (i_S.Kind) {
        case eKind::Quaternion: {
            Quaternion q = SlerpShortest(AsQuaternion(i_S.Start), AsQuaternion(i_S.C->End), i_Eased);
            // Each finished cycle turns the result further by the whole way from start to end.
            if (cycles)
                q = RotationPower(AsQuaternion(i_S.C->End) * glm::inverse(AsQuaternion(i_S.Start)), cycles) *
                    q;
            WriteAccess<Quaternion>(i_S, q);
            return;
        }
        case eKind::Euler: {
            // Interpolated in degrees, so more than one full turn survives until the conversion.
            const Vector3 deg =
                m == 1 ? AsVector3(i_S.C->End) : AsVector3(i_S.Start) + AsVector3(i_S.Change) * m;
            WriteAccess<Quaternion>(i_S, QuaternionFromEuler(deg));
            return;
        }
        case eKind::AxisAdd:
            // Multiplying on the right turns about the object's own axes, as they stood at the
            // start.
            WriteAccess<Quaternion>(i_S,
                                    AsQuaternion(i_S.Start) * QuaternionFromEuler(AsVector3(i_S.Change) * m));
            return;
        case eKind::Shake: {
            // Uses the eased progress and not m, so a shake does not drift away under Incremental.
            Vector3 p = AsVector3(i_S.Start) + ShakeOffset(i_S, i_Eased);
            if (i_S.Snapping) p = glm::round(p);
            WriteAccess<Vector3>(i_S, p);
            return;
        }
        case eKind::Sequence: return;
        default: break;
    }
    // Starting from End gives the exact final value when m is 1; otherwise the components in use
    // are overwritten.
    TweenValue out = i_S.C->End;
    if (m != 1) {
        const int n = ComponentCount(i_S.Kind);
        for (int c = 0; c < n; ++c) out.v[c] = i_S.Start.v[c] + i_S.Change.v[c] * m;
    }
    if (i_S.Snapping)
        for (float& c : out.v) c = std::round(c);
    const float* v = out.v;
    switch (i_S.Kind) {
        case eKind::Float: WriteAccess<float>(i_S, v[0]); break;
        case eKind::Vector2: WriteAccess<Vector2>(i_S, Vector2(v[0], v[1])); break;
        case eKind::Vector3: WriteAccess<Vector3>(i_S, Vector3(v[0], v[1], v[2])); break;
        case eKind::Color: WriteAccess<Color>(i_S, Color(v[0], v[1], v[2], v[3])); break;
        default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Playing

bool TweenSystem::Call(TweenSlot& i_S, const std::function<void()>& i_Fn) {
    // Runs a callback if there is one and tells whether the tween is still alive. The callback may
    // have killed it, so on false a caller must stop working on the tween.
    if (i_Fn) {
        // The target is named only while alive; a dead one's tween calls nothing anyway.
        const Object* owner = i_S.HasLife && i_S.C->Life->Alive ? i_S.C->TargetObject : nullptr;
        HookGuard::Run("tween callback", owner, i_Fn);
    }
    return i_S.State == eState::Alive;
}

void TweenSystem::StartTween(TweenSlot& i_S) {
    i_S.Started = true;
    if (i_S.Kind == eKind::Sequence) {
        // Lengths are settled now, so settings made after Append still count.
        std::stable_sort(
            i_S.C->Entries.begin(), i_S.C->Entries.end(),
            [](const TweenSlot::Entry& a, const TweenSlot::Entry& b) { return a.Time < b.Time; });
        // Children changed after Append may have become longer, so the length is taken again. It
        // can only grow, which keeps added intervals.
        for (const auto& e : i_S.C->Entries) {
            if (e.Child == TweenSlot::k_NoParent) continue;
            TweenSlot& c = SlotAt(e.Child);
            // An endless child would leave the timeline without an end, so it plays one cycle.
            if (c.Loops < 0) c.Loops = 1;
            i_S.SetDuration(std::max(i_S.Duration, float(e.Time + c.TotalLength())));
        }
        return;
    }
    CaptureStart(i_S);
}

// Moves a tween to an absolute position, delay included, starting it if needed, and writes its
// value. Returns true only when it is at its end and still alive; the caller then decides whether
// to kill it. Setter and callbacks may kill the tween, so its state is tested after each.
bool TweenSystem::GotoPosition(TweenSlot& i_S, double i_Position, bool i_Callbacks) {
    if (i_S.Kind == eKind::Sequence) return GotoSequence(i_S, i_Position, i_Callbacks);
    if (i_S.TargetDead()) return false;
    const double old = i_S.Position;
    i_S.Position = i_Position;
    if (i_Position < i_S.Delay) {
        // A tween that has not started has written nothing and needs no undoing.
        if (i_S.Started) { // rewound by a sequence: back to the start value
            i_S.Completed = false;
            WriteValue(i_S, 0, EaseAt(i_S, 0));
        }
        return false;
    }
    if (!i_S.Started) {
        // The start value is captured before OnStart runs and before the first write.
        StartTween(i_S);
        if (i_S.Has(TweenSlot::k_OnStart) && !Call(i_S, i_S.C->OnStart)) return false;
    }
    const int loops = LoopCount(i_S);
    const double played = i_Position - i_S.Delay;
    // Cycles played; a zero-length tween is at the end of its last cycle (its first, when endless).
    double x = double(i_S.Endless() ? 0 : loops - 1) + 1;
    bool done = true;
    if (i_S.Duration > 0) {
        // Delay 1, duration 2 and position 6 give 5 played seconds and x = 2.5. The cap keeps x
        // within the int that CycleAt converts to.
        x = std::min(played * i_S.InvDuration, double(INT_MAX - 1));
        // Compares seconds, exactly as the limit test in AdvancePlainFloat does, so both paths
        // agree on when a tween ends.
        done = !i_S.Endless() && played >= double(i_S.Duration) * loops;
    }
    const CyclePoint at = CycleAt(x, i_S.LoopType, loops - 1);
    WriteValue(i_S, at.Loop, EaseAt(i_S, at.T));
    if (i_S.Callbacks == 0) { // the common case: nothing to call back
        // The setter called by WriteValue may have killed the tween.
        if (i_S.State != eState::Alive) return false;
        i_S.Completed = done;
        return done;
    }
    if (i_S.State != eState::Alive) return false;
    if (i_S.Has(TweenSlot::k_OnUpdate) && !Call(i_S, i_S.C->OnUpdate)) return false;
    // One call per cycle end crossed: with cycles of 1 s, a step from 0.5 to 2.5 calls twice.
    // Moving backwards gives a negative count and calls nothing.
    if (i_Callbacks && i_S.Has(TweenSlot::k_OnStepComplete))
        for (int n = CompletedCycles(i_S, i_Position) - CompletedCycles(i_S, old); n > 0; --n)
            if (!Call(i_S, i_S.C->OnStepComplete)) return false;
    if (!done) {
        i_S.Completed = false;
        return false;
    }
    // OnComplete runs once per arrival; moving back before the end clears the flag and allows it
    // again.
    if (!i_S.Completed) {
        i_S.Completed = true;
        if (i_S.Has(TweenSlot::k_OnComplete) && !Call(i_S, i_S.C->OnComplete)) return false;
    }
    return true;
}

// Plays the timeline from the old position to the new one, cycle by cycle, so that no entry in
// between is passed over. The return value means the same as in GotoPosition.
bool TweenSystem::GotoSequence(TweenSlot& i_S, double i_Position, bool i_Callbacks) {
    const double old = i_S.Position;
    const bool wasStarted = i_S.Started;
    const double d = i_S.Duration;
    const bool yoyo = i_S.LoopType == eLoopType::Yoyo;
    // Local timeline time at a played time: cycles alternate direction under Yoyo.
    auto local = [&](double i_Played) {
        if (d <= 0) return 0.0;
        // Yoyo with d = 2: 2.5 s played is 0.5 s into cycle 1, which runs backwards, so the local
        // time is 1.5.
        const int l = LoopIndex(i_Played, d);
        const double w = std::clamp(i_Played - l * d, 0.0, d);
        return yoyo && (l & 1) ? d - w : w;
    };
    i_S.Position = i_Position;
    if (i_Position < i_S.Delay) {
        // Back inside the delay, the children that had started return to their starts without
        // timeline callbacks.
        if (wasStarted) {
            RenderTimeline(i_S, local(std::max(0.0, old - i_S.Delay)), 0, false, false);
            i_S.Completed = false;
        }
        return false;
    }
    if (!wasStarted) {
        StartTween(i_S);
        if (!Call(i_S, i_S.C->OnStart)) return false;
    }
    const int loops = LoopCount(i_S);
    const double length = d * loops;
    double pa = wasStarted ? std::max(0.0, old - i_S.Delay) : 0.0;
    double pb = i_Position - i_S.Delay;
    if (!i_S.Endless()) pb = std::min(pb, length);
    // True when nothing of the timeline has been played yet, so a callback placed at time 0 is not
    // missed.
    bool inclusive = !wasStarted || pa == 0;
    bool callbacks = i_Callbacks;
    if (pb < pa) { // played backwards: rewind to the start silently, then replay to the new time
        RenderTimeline(i_S, local(pa), 0, false, false);
        if (i_S.State != eState::Alive) return false;
        pa = 0;
        inclusive = true;
        callbacks = false;
    }
    const int la = LoopIndex(pa, d), lb = LoopIndex(pb, d);
    // With d = 2, going from 1 to 5 renders 1 to 2, then 0 to 2, then 0 to 1. If the old time was
    // the exact end of a cycle, the first piece is empty and fires nothing twice.
    for (int l = la; l <= lb; ++l) {
        const double a = l == la ? pa - l * d : 0;
        const double b = l == lb ? pb - l * d : d;
        // Under Yoyo the next cycle runs back from where this one ended, so there is nothing to
        // rewind.
        if (l > la && !yoyo) {
            RenderTimeline(i_S, d, 0, false, false); // restart: children back to their starts
            if (i_S.State != eState::Alive) return false;
        }
        const bool forward = !(yoyo && (l & 1));
        // Odd yoyo cycles mirror both times, which makes RenderTimeline run backwards. The last
        // argument includes time 0 at the start of every later cycle, and of the first one if
        // nothing was played before.
        RenderTimeline(i_S, forward ? a : d - a, forward ? b : d - b, callbacks,
                       a == 0 && (l > la || inclusive));
        if (i_S.State != eState::Alive) return false;
    }
    if (!Call(i_S, i_S.C->OnUpdate)) return false;
    // i_Callbacks and not the local copy: in a backward move the count is not positive anyway.
    if (i_Callbacks && i_S.C->OnStepComplete)
        for (int n = CompletedCycles(i_S, i_Position) - CompletedCycles(i_S, old); n > 0; --n)
            if (!Call(i_S, i_S.C->OnStepComplete)) return false;
    const bool done = !i_S.Endless() && i_Position - i_S.Delay >= length;
    if (!done) {
        i_S.Completed = false;
        return false;
    }
    if (!i_S.Completed) {
        i_S.Completed = true;
        if (!Call(i_S, i_S.C->OnComplete)) return false;
    }
    return true;
}

void TweenSystem::RenderTimeline(TweenSlot& i_S, double i_From, double i_To, bool i_Callbacks,
                                 bool i_Inclusive) {
    // An empty span counts as forward, so children due at that very time can still start.
    const bool forward = i_To >= i_From;
    const std::size_t n = i_S.C->Entries.size();
    for (std::size_t k = 0; k < n; ++k) {
        // Going back visits the entries in reverse, so where two children write the same value the
        // earlier one has the last word.
        const std::size_t i = forward ? k : n - 1 - k;
        const TweenSlot::Entry& e = i_S.C->Entries[i];
        if (e.Child == TweenSlot::k_NoParent) {
            if (!i_Callbacks || !e.Callback) continue;
            // Forward takes times after i_From up to and including i_To; backward includes i_To
            // but not i_From. Spans that join up therefore fire a callback once: one at 1.0 fires
            // in 0.5 to 1.0 and not in 1.0 to 1.5.
            const bool hit = forward
                                 ? (e.Time > i_From || (i_Inclusive && e.Time >= i_From)) && e.Time <= i_To
                                 : e.Time < i_From && e.Time >= i_To;
            if (hit && !Call(i_S, e.Callback)) return;
            continue;
        }
        TweenSlot& c = SlotAt(e.Child);
        if (c.TargetDead() || c.State != eState::Alive) continue;
        // Time on the child's own clock. A child at 2 with length 3 gets 0 for time 1, 2 for time
        // 4 and 3 for time 9.
        const double at = std::clamp(i_To - e.Time, 0.0, c.TotalLength());
        // Children already in place are skipped. Going forward, one whose time has just come is at
        // 0 already and would look in place, so the Started test lets it begin. Going backward,
        // one that never started has nothing to rewind.
        if (forward ? (at != c.Position || (!c.Started && i_To >= e.Time)) : (c.Started && at != c.Position))
            GotoPosition(c, at, i_Callbacks);
        // A child's callback or setter may have killed the whole sequence.
        if (i_S.State != eState::Alive) return;
    }
}

// Progress along a tween's value at x cycles played (x >= 0): the eased point of the current
// cycle plus, for Incremental, the cycles already done. Inlined so a constant ease folds into the
// lane loops.
[[gnu::always_inline]] inline float EasedCycles(double i_X, eLoopType i_Type, eEase i_Ease) {
    // No cap on the loop is needed: AdvancePlainFloat has already refused positions at or past the
    // end.
    const CyclePoint at = CycleAt(i_X, i_Type, INT_MAX);
    return float(i_Type == eLoopType::Incremental ? at.Loop : 0) + Ease::Evaluate(i_Ease, at.T);
}

// The advance of a plain float tween (started, no callbacks, no target to watch, no custom ease,
// no snapping), shared by the slot path and the lanes: its position after i_Step and its value
// there. False, with nothing computed, when the step takes it where only the general path goes:
// before its delay ends, at or past its end, or too many cycles in for an int loop count.
struct PlainStep {
    double Position;
    float Value;
};
[[gnu::always_inline]] inline bool AdvancePlainFloat(double i_Position, double i_Step, double i_Delay,
                                                     double i_InvDuration, double i_Limit, eLoopType i_Type,
                                                     eEase i_Ease, float i_Start, float i_Change,
                                                     PlainStep& o_Step) {
    constexpr double k_MaxCycles = double(INT_MAX - 1);
    const double position = i_Position + i_Step;
    const double played = position - i_Delay;
    const double x = played * i_InvDuration;
    // The comparisons are negated so that NaN is refused as well. The end is left to GotoPosition,
    // which writes the exact end value and reports completion.
    if (!(played >= 0) || played >= i_Limit || !(x < k_MaxCycles)) return false;
    o_Step = {position, i_Start + i_Change * EasedCycles(x, i_Type, i_Ease)};
    return true;
}

// The slot path's fast case: a plain float tween advanced in its slot. False hands the tween to
// GotoPosition.
[[gnu::always_inline]] inline bool AdvanceSimpleFloat(TweenSlot& i_S, float i_Step) {
    // The same conditions as in Admit, apart from those the caller has checked. Ptr or setter is
    // sorted out below.
    if (!i_S.Started || i_S.Callbacks != 0 || i_S.HasLife || i_S.HasCustomEase || i_S.Snapping ||
        i_S.Kind != eKind::Float || i_S.Duration <= 0)
        return false;
    const double limit = i_S.Endless() ? HUGE_VAL : double(i_S.Duration) * i_S.Loops;
    PlainStep next;
    if (!AdvancePlainFloat(i_S.Position, i_Step, i_S.Delay, i_S.InvDuration, limit, i_S.LoopType,
                           i_S.EaseType, i_S.Start.v[0], i_S.Change.v[0], next))
        return false;
    // Stored before the value is written, so a setter that asks for the elapsed time gets the new
    // one.
    i_S.Position = next.Position;
    if (i_S.Ptr) {
        *static_cast<float*>(i_S.Ptr) = next.Value;
    } else if (auto* a = std::get_if<TweenAccess<float>>(&i_S.C->Access); a && a->Set) {
        a->Set(next.Value); // may kill tweens; the caller re-checks states
    }
    return true;
}

// One frame of a run of lane entries sharing ease E: AdvancePlainFloat from the dense arrays, the
// curve chosen once for the run. An entry that starts, ends or goes beyond what the lane handles
// leaves it and takes the slot path in its place in the order. Entries written through a pointer
// have no callbacks, so the slot path touches nothing but that tween and the run goes to i_End.
// Entries with a setter (k_Setter): the setter may kill, pause or change any tween, make new ones
// (the arrays may move) or nest a waiting one in a sequence, so each entry re-reads the lane and
// the run ends at the first entry that left it. Returns where the run stopped.
template <int E, bool k_Setter>
std::size_t TweenSystem::RunLane(std::size_t i_Begin, std::size_t i_End, double i_Step) {
    constexpr auto k_Ease = static_cast<eEase>(E);
    // Every entry of the run shares this tag; the setter variant uses it to notice an entry that
    // has left the lane.
    const std::uint16_t tag = m_Lane.Tag[i_Begin];
    // The arrays' data, read again after a call that may move them.
    double* pos = nullptr;
    const double *delay = nullptr, *inv = nullptr, *limit = nullptr;
    const float *start = nullptr, *change = nullptr;
    const std::uint8_t* loopType = nullptr;
    auto fetch = [&] {
        pos = m_Lane.Position.data();
        delay = m_Lane.Delay.data();
        inv = m_Lane.InvDuration.data();
        limit = m_Lane.Limit.data();
        start = m_Lane.Start.data();
        change = m_Lane.Change.data();
        loopType = m_Lane.LoopType.data();
    };
    fetch();
    std::size_t k = i_Begin;
    for (; k < i_End; ++k) {
        // A setter may have shortened the arrays or replaced what stands at k, so both are tested
        // before each entry. The first entry passes, so a run always moves on by at least one.
        if constexpr (k_Setter)
            if (k >= m_Lane.Tag.size() || m_Lane.Tag[k] != tag) break;
        PlainStep next;
        if (!AdvancePlainFloat(pos[k], i_Step, delay[k], inv[k], limit[k],
                               static_cast<eLoopType>(loopType[k]), k_Ease, start[k], change[k], next))
            [[unlikely]] {
            TweenSlot& s = SlotAt(m_Active[k]);
            // StepSlot works on the slot's position, which is stale until the lane hands it back.
            Evict(s);
            StepSlot(s, float(i_Step));
            if constexpr (k_Setter) fetch();
            continue;
        }
        // Stored before the setter is called: if the setter pauses or kills this tween, Evict
        // copies the new time.
        pos[k] = next.Position;
        if constexpr (k_Setter) {
            (*m_Lane.Set[k])(next.Value);
            // The setter may have created tweens, and a growing pool reallocates the arrays.
            fetch();
        } else {
            *m_Lane.Ptr[k] = next.Value;
        }
    }
    return k;
}

// Builds a table of RunLane instantiations with the ease value as its index, so Update picks the
// compiled loop once per run.
template <bool k_Setter, std::size_t... E>
constexpr auto TweenSystem::LaneRunners(std::index_sequence<E...>) {
    return std::array<LaneRunner, sizeof...(E)>{&TweenSystem::RunLane<int(E), k_Setter>...};
}

// The slot path for one top-level tween whose phase is due, its step positive or it not started.
void TweenSystem::StepSlot(TweenSlot& i_S, float i_Step) {
    // Cheapest way first. A plain tween advanced here goes onto the lane and is handled there from
    // the next update on.
    if (AdvanceSimpleFloat(i_S, i_Step)) {
        Admit(i_S);
        return;
    }
    // A finished tween is marked before OnKill runs, so the callback finds its handle inactive.
    if (GotoPosition(i_S, i_S.Position + std::max(0.f, i_Step), true) && i_S.State == eState::Alive) {
        MarkKilled(i_S);
        Call(i_S, i_S.C->OnKill);
    } else if (i_S.State == eState::Alive && i_S.TargetDead()) {
        MarkKilled(i_S);
    } else {
        Admit(i_S);
    }
}

// Walks m_Active in order for one phase. Lane entries with equal tags are handled as a run; the
// rest take the slot path one by one. The guard holds back releases until the walk is over, so
// indices are not shifted by kills.
void TweenSystem::Update(eTweenUpdate i_Kind, float i_DeltaTime, float i_UnscaledDeltaTime) {
    static constexpr auto k_Runners = LaneRunners<false>(std::make_index_sequence<k_EaseCount + 1>());
    static constexpr auto k_SetterRunners = LaneRunners<true>(std::make_index_sequence<k_EaseCount + 1>());
    DepthGuard guard(*this);
    const std::size_t n = m_Active.size(); // tweens made by callbacks wait for the next update
    // A callback that nests a waiting tween in a sequence shortens the list.
    for (std::size_t i = 0; i < std::min(n, m_Active.size());) {
        if (const std::uint16_t tag = m_Lane.Tag[i]; tag != 0) {
            // Undoes the packing in Admit: the low five bits are the ease, the bits above them the
            // phase.
            const int key = (tag & 255) - 1;
            const float step = (tag & k_LaneUnscaled) ? i_UnscaledDeltaTime : i_DeltaTime;
            const bool due = key >> 5 == int(i_Kind) && step > 0;
            if (tag & k_LaneSetter) {
                // A run that is not due, because of another phase or no time passed, is skipped
                // without touching its slots.
                if (due) {
                    i = (this->*k_SetterRunners[key & 31])(i, n, step);
                } else {
                    while (i < n && m_Lane.Tag[i] == tag) ++i;
                }
                continue;
            }
            // Writing through a pointer cannot change other entries, so this run's end can be
            // fixed beforehand, unlike a run with setters.
            std::size_t j = i + 1;
            while (j < n && m_Lane.Tag[j] == tag) ++j;
            if (due) (this->*k_Runners[key & 31])(i, j, step);
            i = j;
            continue;
        }
        TweenSlot& s = SlotAt(m_Active[i++]);
        if (s.State != eState::Alive || s.UpdateKind != i_Kind || !s.Playing) continue;
        // Ends silently, before the getter or setter could touch the dead target.
        if (s.TargetDead()) {
            MarkKilled(s);
            continue;
        }
        const float step = s.IgnoreTimeScale ? i_UnscaledDeltaTime : i_DeltaTime;
        // A tween not yet started goes on even with a zero step, so one without a delay captures
        // its start and writes its first value while time stands still.
        if (step <= 0 && s.Started) continue;
        StepSlot(s, step);
    }
}

void TweenSystem::OnFixedUpdate(float i_FixedDeltaTime) {
    // Both clocks get the fixed step, so ignoring the time scale makes no difference in this
    // phase.
    Update(eTweenUpdate::Fixed, i_FixedDeltaTime, i_FixedDeltaTime);
}
void TweenSystem::OnUpdate(float i_DeltaTime, float i_UnscaledDeltaTime) {
    Update(eTweenUpdate::Normal, i_DeltaTime, i_UnscaledDeltaTime);
}
void TweenSystem::OnLateUpdate(float i_DeltaTime, float i_UnscaledDeltaTime) {
    Update(eTweenUpdate::Late, i_DeltaTime, i_UnscaledDeltaTime);
}

void TweenSystem::Goto(TweenSlot& i_S, float i_Seconds, bool i_AndPlay) {
    DepthGuard guard(*this);
    Evict(i_S);
    if (i_S.TargetDead()) {
        MarkKilled(i_S);
        return;
    }
    // The caller's time leaves out the delay, but positions include it. Negative and non-finite
    // input jumps to the start.
    const double at = i_S.Delay + std::max(0.0, double(std::isfinite(i_Seconds) ? i_Seconds : 0.f));
    // Passing false leaves out step and timeline callbacks; OnStart, OnUpdate and OnComplete can
    // still run. Landing on the end finishes the tween as in StepSlot.
    if (GotoPosition(i_S, at, false) && i_S.State == eState::Alive) {
        MarkKilled(i_S);
        Call(i_S, i_S.C->OnKill);
        return;
    }
    if (i_S.State == eState::Alive) i_S.Playing = i_AndPlay;
}

void TweenSystem::Kill(TweenSlot& i_S, bool i_Complete) {
    DepthGuard guard(*this);
    Evict(i_S);
    if (i_S.State != eState::Alive) return;
    if (i_Complete && !i_S.TargetDead()) {
        // Endless: the end of the running cycle. With no delay, a duration of 2 and position 5,
        // two cycles are done and the end is 6. Otherwise it is the full length.
        const double end = i_S.Endless()
                               ? i_S.Delay + double(i_S.Duration) * (CompletedCycles(i_S, i_S.Position) + 1)
                               : i_S.TotalLength();
        // Never moves back, and runs the callbacks on the way. The tween may be killed by one of
        // them, hence the test below.
        GotoPosition(i_S, std::max(end, i_S.Position), true);
        if (i_S.State != eState::Alive) return;
        if (!i_S.Completed) { // endless: its current cycle ended, which counts as completing
            i_S.Completed = true;
            if (!Call(i_S, i_S.C->OnComplete)) return;
        }
    }
    // Tested again at this point, because a callback above may have destroyed the target.
    const bool silent = i_S.TargetDead();
    MarkKilled(i_S);
    if (!silent) Call(i_S, i_S.C->OnKill);
}

// Kills every matching top-level tween and returns how many there were. Its own guard matters:
// without it the guard inside each Kill would flush at once and shift m_Active under this loop.
// Tweens created by callbacks lie beyond n and are spared.
template <class Pred> int TweenSystem::KillWhere(Pred i_Pred, bool i_Complete) {
    DepthGuard guard(*this);
    int count = 0;
    const std::size_t n = m_Active.size();
    // Callbacks may nest waiting tweens in a sequence, which shortens the list.
    for (std::size_t i = 0; i < std::min(n, m_Active.size()); ++i) {
        TweenSlot& s = SlotAt(m_Active[i]);
        if (s.State != eState::Alive || !i_Pred(s)) continue;
        Kill(s, i_Complete);
        ++count;
    }
    return count;
}

int TweenSystem::KillById(int i_Id, bool i_Complete) {
    // HasId is tested too, because a tween without an id holds 0 and would match a search for 0.
    return KillWhere([&](const TweenSlot& s) { return s.C->HasId && s.C->Id == i_Id; }, i_Complete);
}
int TweenSystem::KillByTarget(const void* i_Target, bool i_Complete) {
    // Tweens without a target hold null, so a null search would kill all of them.
    if (!i_Target) return 0;
    return KillWhere([&](const TweenSlot& s) { return s.C->Target == i_Target; }, i_Complete);
}
int TweenSystem::KillAll(bool i_Complete) {
    return KillWhere([](const TweenSlot&) { return true; }, i_Complete);
}
int TweenSystem::KillAllExcept(std::span<const int> i_Ids, bool i_Complete) {
    return KillWhere(
        [&](const TweenSlot& s) {
            // A tween without an id cannot be on the list and is killed as well.
            return !s.C->HasId || std::find(i_Ids.begin(), i_Ids.end(), s.C->Id) == i_Ids.end();
        },
        i_Complete);
}

bool TweenSystem::IsTweening(int i_Id, bool i_PlayingOnly) const {
    for (std::uint32_t index : m_Active) {
        // The slot can be read directly: on the lane only the position goes stale, and it is not
        // used here.
        const TweenSlot& s = SlotAt(index);
        if (s.State == eState::Alive && s.C->HasId && s.C->Id == i_Id && (!i_PlayingOnly || s.Playing))
            return true;
    }
    return false;
}
bool TweenSystem::IsTweening(const void* i_Target, bool i_PlayingOnly) const {
    if (!i_Target) return false;
    for (std::uint32_t index : m_Active) {
        const TweenSlot& s = SlotAt(index);
        // A dead target does not count, so an old tween is not taken for one on a new object at
        // the same address.
        if (s.State == eState::Alive && s.C->Target == i_Target && !s.TargetDead() &&
            (!i_PlayingOnly || s.Playing))
            return true;
    }
    return false;
}

int TweenSystem::PauseById(int i_Id) {
    int count = 0;
    for (std::uint32_t index : m_Active) {
        TweenSlot& s = SlotAt(index);
        if (s.State == eState::Alive && s.C->HasId && s.C->Id == i_Id && s.Playing) {
            // The lane ignores Playing, so the tween must leave it to really stop.
            Evict(s);
            s.Playing = false;
            ++count;
        }
    }
    return count;
}
int TweenSystem::PlayById(int i_Id) {
    int count = 0;
    for (std::uint32_t index : m_Active) {
        TweenSlot& s = SlotAt(index);
        if (s.State == eState::Alive && s.C->HasId && s.C->Id == i_Id && !s.Playing) {
            // No Evict here: a paused tween has already left the lane. Its next step can admit it
            // again.
            s.Playing = true;
            ++count;
        }
    }
    return count;
}

std::size_t TweenSystem::ActiveCount() const {
    std::size_t n = 0;
    // Killed tweens stay listed until Flush, so they are filtered out. Nested tweens are not in
    // the list and do not count.
    for (std::uint32_t index : m_Active) n += SlotAt(index).State == eState::Alive;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Sequences

bool TweenSystem::AddToSequence(std::uint32_t i_SeqIndex, float i_Time, Tween i_Tween) {
    TweenSlot& seq = SlotAt(i_SeqIndex);
    // StartTween sorts the entries and settles the length once, so later additions would be
    // neither in order nor counted.
    if (seq.Started) {
        Log::Warning("Sequence: entries can only be added before the sequence starts");
        return false;
    }
    // Slot indices mean something only within their own pool. Resolve also takes the tween off the
    // lane.
    TweenSlot* c = i_Tween.m_System == this ? Resolve(i_Tween.m_Index, i_Tween.m_Generation) : nullptr;
    if (!c || c == &seq || c->C->Parent != TweenSlot::k_NoParent || c->Started) {
        Log::Warning("Sequence: the tween is gone, already started or already nested");
        return false;
    }
    const auto it = std::find(m_Active.rbegin(), m_Active.rend(), i_Tween.m_Index);
    if (it != m_Active.rend()) {
        // Turns the reverse iterator into a forward index: with 4 entries, a match on the last one
        // gives 3.
        const auto at = static_cast<std::size_t>(std::distance(m_Active.begin(), std::next(it).base()));
        m_Active.erase(m_Active.begin() + std::ptrdiff_t(at));
        LaneErase(at);
        // Everything behind the gap moved down by one, and the lane lookups depend on ActivePos
        // being right.
        for (std::size_t i = at; i < m_Active.size(); ++i) SlotAt(m_Active[i]).ActivePos = std::uint32_t(i);
    }
    // From here on the tween belongs to the timeline: Update no longer meets it, and lane lookups
    // ignore it.
    c->ActivePos = TweenSlot::k_NoParent;
    c->C->Parent = i_SeqIndex;
    const float time = std::isfinite(i_Time) ? std::max(0.f, i_Time) : 0.f;
    seq.C->Entries.push_back({time, i_Tween.m_Index, {}});
    seq.C->LastEntryStart = time;
    // The length only grows: with 4 s so far, a child of 3 s placed at 2 makes it 5, while one
    // placed at 0 leaves it at 4.
    seq.SetDuration(std::max(seq.Duration, float(time + c->TotalLength())));
    return true;
}

void TweenSystem::AddCallback(TweenSlot& i_Seq, float i_Time, std::function<void()> i_Fn) {
    if (i_Seq.Started) {
        Log::Warning("Sequence: entries can only be added before the sequence starts");
        return;
    }
    const float time = std::isfinite(i_Time) ? std::max(0.f, i_Time) : 0.f;
    // Join's anchor is not touched. An empty function is stored as well and extends the length,
    // but RenderTimeline skips it.
    i_Seq.C->Entries.push_back({time, TweenSlot::k_NoParent, std::move(i_Fn)});
    i_Seq.SetDuration(std::max(i_Seq.Duration, time));
}

} // namespace th
