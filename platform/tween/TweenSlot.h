#pragma once
// Internal: one pooled tween or sequence. Not part of the library's public face; use Tween,
// Sequence and TweenSystem. Slots live in fixed chunks and never move, so callbacks may create
// tweens while others are being advanced. What a frame's update reads sits in the slot itself
// (under two cache lines); callbacks, accessors and timeline entries sit in a parallel cold block.
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTypes.h"

namespace th {

/// Up to four floats: a float, a vector, a colour (rgba) or a quaternion (x, y, z, w).
struct TweenValue {
    float v[4] = {0, 0, 0, 0};
};

/// Reads and writes the tweened property through a getter and a setter.
template <class T> struct TweenAccess {
    std::function<T()> Get;
    std::function<void(const T&)> Set;
};

struct TweenSlot {
    enum class eKind : std::uint8_t {
        Float,
        Vector2,
        Vector3,
        Color,
        Quaternion,
        Euler,
        AxisAdd,
        Shake,
        Sequence
    };
    enum class eState : std::uint8_t { Free, Alive, Killed };
    static constexpr std::uint32_t k_NoParent = 0xffffffffu;
    // Bits of Callbacks: which user callbacks are set, so the update reads none that is not.
    static constexpr std::uint8_t k_OnStart = 1, k_OnUpdate = 2, k_OnStepComplete = 4, k_OnComplete = 8,
                                  k_OnKill = 16;

    /// A sequence's timeline entry: a nested tween or a callback at a time.
    struct Entry {
        float Time = 0;
        std::uint32_t Child = k_NoParent; // slot index, or k_NoParent for a callback
        std::function<void()> Callback;
    };

    struct Cold {
        int Id = 0;
        bool HasId = false;
        std::uint32_t Parent = k_NoParent;
        float LastEntryStart = 0; // sequences: where Join inserts
        TweenValue End;
        // Shake only.
        Vector3 ShakeStrength{0, 0, 0};
        int Vibrato = 10;
        float Randomness = 90;
        bool FadeOut = true;
        std::uint64_t Seed = 0;
        int ShakeSegment = -1;
        Vector3 ShakeFrom{0, 0, 0}, ShakeTo{0, 0, 0};

        const void* Target = nullptr;
        const Object* TargetObject = nullptr; // the target when it is an object, for error reports
        std::shared_ptr<LifeBlock> Life;
        std::variant<std::monostate, TweenAccess<float>, TweenAccess<Vector2>, TweenAccess<Vector3>,
                     TweenAccess<Quaternion>, TweenAccess<Color>>
            Access;
        EaseFunction CustomEase;
        std::function<void()> OnStart, OnUpdate, OnStepComplete, OnComplete, OnKill;
        std::vector<Entry> Entries;
    };

    double Position = 0;    // seconds since creation, delay included
    double InvDuration = 0; // 1 / Duration, 0 for instant tweens
    float Duration = 0;     // one cycle (a sequence: its timeline)
    float Delay = 0;
    int Loops = 1; // -1 endless
    std::uint32_t Generation = 1;
    eState State = eState::Free;
    eKind Kind = eKind::Float;
    eTweenUpdate UpdateKind = eTweenUpdate::Normal;
    eLoopType LoopType = eLoopType::Restart;
    eEase EaseType = eEase::Unset;
    std::uint8_t Callbacks = 0;
    bool Playing = true;
    bool Started = false;
    bool Completed = false;
    bool Relative = false;
    bool FromSet = false;
    bool Snapping = false;
    bool IgnoreTimeScale = false;
    bool HasLife = false;
    bool HasCustomEase = false;
    TweenValue Start, Change;
    void* Ptr = nullptr;                  // the tweened value itself, when given as a pointer
    Cold* C = nullptr;                    // fixed for the slot's lifetime
    std::uint32_t ActivePos = k_NoParent; // index into the system's active list (top-level tweens)

    bool Has(std::uint8_t i_Bit) const { return (Callbacks & i_Bit) != 0; }
    bool TargetDead() const { return HasLife && !C->Life->Alive; }
    bool Endless() const { return Loops < 0; }
    void SetDuration(float i_D) {
        Duration = i_D;
        InvDuration = i_D > 0 ? 1.0 / double(i_D) : 0.0;
    }
    /// Delay plus every cycle; endless tweens count one cycle.
    double TotalLength() const { return Delay + double(Duration) * (Loops < 0 ? 1 : Loops); }
};

} // namespace th
