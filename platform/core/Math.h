#pragma once
// Vector, rotation and colour types shared by every layer. Units: metres, seconds, degrees for Euler angles.
#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace th {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

/// Linear RGBA colour, each channel in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float i_R, float i_G, float i_B, float i_A = 1.f) : r(i_R), g(i_G), b(i_B), a(i_A) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
};

inline Color Lerp(const Color& i_A, const Color& i_B, float i_T) {
    return {i_A.r + (i_B.r - i_A.r) * i_T, i_A.g + (i_B.g - i_A.g) * i_T, i_A.b + (i_B.b - i_A.b) * i_T,
            i_A.a + (i_B.a - i_A.a) * i_T};
}

namespace Axis {
inline constexpr Vector3 k_Right{1, 0, 0};
inline constexpr Vector3 k_Up{0, 1, 0};
inline constexpr Vector3 k_Forward{0, 0, 1}; // left-handed, +Z forward, as level authors expect
} // namespace Axis

/// Rotation from Euler angles in degrees, applied Z, then X, then Y (yaw last), like most game editors.
Quaternion QuaternionFromEuler(const Vector3& i_Degrees);
/// Euler angles in degrees in [0, 360) from a rotation, inverse of QuaternionFromEuler.
Vector3 EulerFromQuaternion(const Quaternion& i_Rotation);
/// Rotation that turns +Z to look along i_Forward with i_Up as the up hint.
Quaternion LookRotation(const Vector3& i_Forward, const Vector3& i_Up = Axis::k_Up);

} // namespace th
