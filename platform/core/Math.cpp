/*
 * Converts between Euler angles, quaternions and look directions. Both Euler functions rely on the
 * same order, Ry * Rx * Rz, so a change to one must be mirrored in the other.
 */
#include "platform/core/Math.h"

#include <cmath>

namespace th {

Quaternion QuaternionFromEuler(const Vector3& i_Degrees) {
    const Vector3 r = glm::radians(i_Degrees);
    const Quaternion qx = glm::angleAxis(r.x, Axis::k_Right);
    const Quaternion qy = glm::angleAxis(r.y, Axis::k_Up);
    const Quaternion qz = glm::angleAxis(r.z, Axis::k_Forward);
    return glm::normalize(qy * qx * qz);
}

Vector3 EulerFromQuaternion(const Quaternion& i_Rotation) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(i_Rotation));
    // m = Ry * Rx * Rz; column-major: m[col][row].
    const float sx = -m[2][1];
    float x, y, z;
    // Near x = 90 or -90 degrees yaw and roll turn about the same axis, so roll is set to 0 and
    // yaw takes both: (90, 50, 20) comes back as (90, 30, 0).
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    Vector3 d = glm::degrees(Vector3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        d[i] = std::fmod(d[i], 360.f);
        if (d[i] < 0) d[i] += 360.f;
        // Keeps rounding noise from reading as a full turn: -0.0001 wraps to 359.9999, then
        // becomes 0.
        if (d[i] >= 359.9995f) d[i] = 0;
    }
    return d;
}

Quaternion LookRotation(const Vector3& i_Forward, const Vector3& i_Up) {
    const float len = glm::length(i_Forward);
    if (len < 1e-6f) return Quaternion(1, 0, 0, 0);
    const Vector3 f = i_Forward / len;
    Vector3 r = glm::cross(i_Up, f);
    // An up hint parallel to the view gives no right vector; +Z replaces it, and if the view is
    // along Z too, +X serves as right.
    if (glm::length(r) < 1e-6f) r = glm::cross(Axis::k_Forward, f);
    if (glm::length(r) < 1e-6f) r = Axis::k_Right;
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

} // namespace th
