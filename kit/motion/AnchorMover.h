#pragma once
#include "kit/motion/AnimatorBase.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

namespace VelmoraSDKSlim {

/// Moves a UI element's anchored 3D position (anchored x and y, local z) to FinalPosition and back.
/// The element and its rest position are captured on first use.
class AnchorMover : public AnimatorBase {
public:
    th::Vector3 FinalPosition{0, 0, 0};

    void ResetValues() override;
    void StartAnimation() override;

    static void Reflect(th::Reflector<AnchorMover>& r) {
        r.Base<AnimatorBase>().Field("FinalPosition", &AnchorMover::FinalPosition);
    }

private:
    void Capture();
    th::Vector3 Anchored() const;
    void SetAnchored(const th::Vector3& i_Position);
    th::Ref<th::RectTransform> m_Rect;
    th::Vector3 m_RestPosition{0, 0, 0};
    bool m_Captured = false;
};

} // namespace VelmoraSDKSlim
