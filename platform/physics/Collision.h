#pragma once
// What a collision report carries to the components of one of the two objects.
#include <vector>

#include "platform/core/Math.h"

namespace th {

class Collider;
class GameObject;
class Rigidbody;

/// One point where the two colliders touch, in world space.
struct ContactPoint {
    Vector3 Point{0};
    /// Unit normal pointing from the other collider towards the receiving one.
    Vector3 Normal{0};
    /// Signed distance between the surfaces in metres; negative when they overlap.
    float Separation = 0;
};

/// Passed to OnCollisionEnter/Exit. Valid only during the call.
struct Collision {
    /// The collider of the other object.
    Collider* Other = nullptr;
    /// The other collider's rigid body, or nullptr for a static collider.
    Rigidbody* OtherBody = nullptr;
    /// Contact points at the moment of the report; empty on exit.
    std::vector<ContactPoint> Contacts;
    /// Velocity of the other body relative to the receiving one, metres per second: on enter as
    /// they came together (before the step resolved the contact), on exit as they part.
    Vector3 RelativeVelocity{0};

    Collider& GetCollider() const { return *Other; }
    GameObject& GetGameObject() const;
};

} // namespace th
