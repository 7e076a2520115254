#pragma once
#include "platform/core/Math.h"

namespace th {

class Collider;
class Rigidbody;

/// Result of PhysicsWorld::Raycast. Pointers are valid until the collider goes away.
struct RaycastHit {
    Collider* HitCollider = nullptr;
    /// The hit collider's rigid body, or nullptr for a static collider.
    Rigidbody* Body = nullptr;
    Vector3 Point{0};
    Vector3 Normal{0};
    /// From the ray's origin to Point, in metres.
    float Distance = 0;
};

} // namespace th
