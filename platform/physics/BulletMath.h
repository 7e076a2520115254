#pragma once
// Conversions between our math types and Bullet's, and the tags we keep in a Bullet object's
// userIndex. Internal to the physics library.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/core/Math.h"

namespace th::detail {

// What a Bullet object is to us: its userPointer is then a Rigidbody or a Collider.
constexpr int k_BodyObject = 1;
constexpr int k_ColliderObject = 2;

inline btVector3 ToBt(const Vector3& i_V) { return {i_V.x, i_V.y, i_V.z}; }
inline Vector3 FromBt(const btVector3& i_V) { return {i_V.x(), i_V.y(), i_V.z()}; }
inline btQuaternion ToBt(const Quaternion& i_Q) { return {i_Q.x, i_Q.y, i_Q.z, i_Q.w}; }
inline Quaternion FromBt(const btQuaternion& i_Q) { return Quaternion(i_Q.w(), i_Q.x(), i_Q.y(), i_Q.z()); }
inline btTransform ToBt(const Vector3& i_P, const Quaternion& i_R) {
    return btTransform(ToBt(i_R), ToBt(i_P));
}

} // namespace th::detail
