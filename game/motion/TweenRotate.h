#pragma once
// Spins its object without stop: a full turn about Axis (world) every SpinDurration seconds, from
// 0.1 s after it is enabled. Main thread only.
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class TweenRotate : public th::Component {
public:
    float SpinDurration = 0.5f;
    th::Vector3 Axis{0, 1, 0};

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(th::Reflector<TweenRotate>& r) {
        r.Field("SpinDurration", &TweenRotate::SpinDurration).Field("Axis", &TweenRotate::Axis);
    }

    static constexpr float k_StartDelay = 0.1f;
};
