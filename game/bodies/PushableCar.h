#pragma once
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"

/// A car that takes a body: kinematic in the scene until the body is inside, then dynamic and
/// tagged "Pushable", so the cleaner pushes it away. Main thread only.
class PushableCar : public th::Component {
public:
    th::Ref<th::Rigidbody> CarRB;

    static void Reflect(th::Reflector<PushableCar>& r) { r.Field("CarRB", &PushableCar::CarRB); }

    /// The closing reaction: the car's body becomes dynamic and its object pushable.
    void BodyDisposed();

    static constexpr const char* k_PushableTag = "Pushable";
};
