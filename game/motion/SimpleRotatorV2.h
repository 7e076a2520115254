#pragma once
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

/// Turns its object about its own axes by RotationVector x Speed degrees per second, every frame.
class SimpleRotatorV2 : public th::Component {
public:
    float Speed = 0;
    th::Vector3 RotationVector{0, 0, 0};

    void Update() override;

    static void Reflect(th::Reflector<SimpleRotatorV2>& r) {
        r.Field("Speed", &SimpleRotatorV2::Speed).Field("RotationVector", &SimpleRotatorV2::RotationVector);
    }
};
