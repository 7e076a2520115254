/*
 * Bit set for locking single axes of a body's motion, with operators that combine and test the
 * bits without casts at the call site.
 */
#pragma once

namespace th {

/// Axes a rigid body may not move along or turn about; combine with |.
enum class eRigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    // The group values are unions of the axis bits: 2 | 4 | 8 = 14 here, 112 for rotation, 126 for
    // both.
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr eRigidbodyConstraints operator|(eRigidbodyConstraints i_A, eRigidbodyConstraints i_B) {
    return static_cast<eRigidbodyConstraints>(static_cast<unsigned>(i_A) | static_cast<unsigned>(i_B));
}
constexpr eRigidbodyConstraints operator&(eRigidbodyConstraints i_A, eRigidbodyConstraints i_B) {
    return static_cast<eRigidbodyConstraints>(static_cast<unsigned>(i_A) & static_cast<unsigned>(i_B));
}
// True on overlap in at least one bit, so FreezePositionX tested against FreezePosition passes;
// testing for None yields false.
constexpr bool HasFlag(eRigidbodyConstraints i_Set, eRigidbodyConstraints i_Flag) {
    return (static_cast<unsigned>(i_Set) & static_cast<unsigned>(i_Flag)) != 0;
}

} // namespace th
