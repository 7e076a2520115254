#pragma once
#include <vector>

#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/LineRenderer.h"

/// Draws the hose: its line passes through the rope's points in order, copied every physics step,
/// and again before each frame is drawn from where the points are drawn (between the last two
/// physics steps), so the hose stays on the moving points. Main thread only.
class SimpleRope : public th::Component {
public:
    th::Ref<th::LineRenderer> Rope;
    /// The rope's points from one end to the other.
    std::vector<th::Ref<th::GameObject>> Points;

    static void Reflect(th::Reflector<SimpleRope>& r) {
        r.Field("Rope", &SimpleRope::Rope).Field("Points", &SimpleRope::Points);
    }

    /// The line gets one point per rope point.
    void OnEnable() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    /// Line point i = world position of Points[i].
    void SetRopeLine();
};
