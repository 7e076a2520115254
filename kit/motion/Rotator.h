#pragma once
#include "kit/core/ExecutionOrderAttribute.h"
#include "kit/motion/AnimatorBase.h"
#include "platform/core/Math.h"

namespace VelmoraSDKSlim {

/// Turns its object (local or world rotation) by FinalLocalRotation, Euler degrees added about its
/// own axes, and back to its rest rotation.
class Rotator : public AnimatorBase {
public:
    VELMORA_EXECUTION_ORDER(eExecutionOrder::Animator);

    bool IsLocal = false;
    th::Vector3 FinalLocalRotation{0, 0, 0};

    void Awake() override;
    void ResetValues() override;
    void StartAnimation() override;

    static void Reflect(th::Reflector<Rotator>& r) {
        r.Base<AnimatorBase>()
            .Field("IsLocal", &Rotator::IsLocal)
            .Field("FinalLocalRotation", &Rotator::FinalLocalRotation);
    }

private:
    th::Quaternion m_InitialRotation{1, 0, 0, 0};
};

} // namespace VelmoraSDKSlim
