#pragma once
// A polyline drawn as a strip of constant width that faces the camera (the hose).
#include <vector>

#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"

namespace th {

class LineRenderer : public Component {
public:
    /// Width in metres.
    float Width = 0.1f;
    th::Color Color = th::Color::White();
    /// Points are in world space when true, else in the object's local space.
    bool UseWorldSpace = true;

    int PositionCount() const { return static_cast<int>(m_Positions.size()); }
    /// Grows with points at the origin or drops points from the end.
    void SetPositionCount(int i_Count);
    /// Out-of-range indices are ignored (logged in development builds).
    void SetPosition(int i_Index, const Vector3& i_Position);
    Vector3 GetPosition(int i_Index) const;
    void SetPositions(const std::vector<Vector3>& i_Positions) { m_Positions = i_Positions; }
    const std::vector<Vector3>& Positions() const { return m_Positions; }
    /// The points in world space, as drawn.
    std::vector<Vector3> WorldPositions() const;

    bool IsVisible() const { return IsActiveAndEnabled(); }

    static void Reflect(Reflector<LineRenderer>& r) {
        r.Field("Width", &LineRenderer::Width)
            .Field("Color", &LineRenderer::Color)
            .Field("UseWorldSpace", &LineRenderer::UseWorldSpace)
            .Field("Positions", &LineRenderer::m_Positions);
    }

private:
    std::vector<Vector3> m_Positions;
};

} // namespace th
