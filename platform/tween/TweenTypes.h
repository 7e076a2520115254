#pragma once
// Small enumerations shared by tweens and sequences.
#include <cstdint>

namespace th {

/// What a tween does when one cycle ends and more are due.
enum class eLoopType : std::uint8_t {
    Restart,     // jump back to the start value and play forward again
    Yoyo,        // play backwards, then forwards, alternating
    Incremental, // each cycle starts where the last one ended (end = start + n x change)
};

/// Which engine phase advances a tween.
enum class eTweenUpdate : std::uint8_t {
    Normal = 0, // every frame, after routines and scheduled calls
    Fixed = 1,  // every physics step, by the fixed step
    Late = 2,   // after every frame, after the after-frame hooks
};

/// How a rotation tween given in Euler degrees travels.
enum class eRotateMode : std::uint8_t {
    Fast,          // shortest way between the start and end rotations (quaternion slerp)
    FastBeyond360, // Euler angles interpolated numerically: (0, 720, 0) turns twice
    LocalAxisAdd,  // adds the Euler angles about the object's own axes, start x delta(t)
};

} // namespace th
