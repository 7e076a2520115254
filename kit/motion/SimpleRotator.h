#pragma once
#include "kit/motion/eUpdateType.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace VelmoraSDKSlim {

/// Turns its object about its own axes by RotationVector x Speed degrees per second, in the loop
/// UpdateType picks (every frame, every physics step by the fixed step, or after every frame).
class SimpleRotator : public th::Component {
public:
    eUpdateType UpdateType = eUpdateType::EveryFrame;
    float Speed = 0;
    th::Vector3 RotationVector{0, 0, 0};

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    static void Reflect(th::Reflector<SimpleRotator>& r) {
        r.Field("UpdateType", &SimpleRotator::UpdateType)
            .Field("Speed", &SimpleRotator::Speed)
            .Field("RotationVector", &SimpleRotator::RotationVector);
    }

private:
    void Turn(float i_Seconds);
};

} // namespace VelmoraSDKSlim
