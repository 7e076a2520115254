#pragma once
#include "kit/motion/AnimatorBase.h"
#include "platform/core/Math.h"

namespace VelmoraSDKSlim {

/// Moves its object (local or world position) to FinalPosition and back to its rest position.
class Mover : public AnimatorBase {
public:
    bool IsLocal = false;
    th::Vector3 FinalPosition{0, 0, 0};

    /// Captures the rest position (local or world, by IsLocal).
    void Awake() override;
    void ResetValues() override;
    /// From the rest position to FinalPosition (an offset with IsRelative), no snapping.
    void StartAnimation() override;

    static void Reflect(th::Reflector<Mover>& r) {
        r.Base<AnimatorBase>()
            .Field("IsLocal", &Mover::IsLocal)
            .Field("FinalPosition", &Mover::FinalPosition);
    }

private:
    th::Vector3 m_InitialPosition{0, 0, 0};
};

} // namespace VelmoraSDKSlim
