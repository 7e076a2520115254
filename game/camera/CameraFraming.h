#pragma once
// Where the follow camera sits relative to its rig, frame by frame: the rig trails the cleaner by
// the camera's follow rule; the framing sets the camera's offset from the rig so that
// - the rig's point (the cleaner, followed smoothly) shows in the middle of the play area (the
//   screen less the top HUD, the banner and the safe-area insets) at the distance the level placed
//   the camera, held back from the room's edges so the view stays on the room, not the yard;
// - the cleaner stays in the middle part of the play area, and the cleaner, the bodies left, the
//   disposal points with room left, the hydrant and the exit stay inside it: where the preferred
//   place breaks that, the camera moves the least it must (sideways first, then back).
// With the camera's rotation fixed, each of these is a half-space of camera positions, so the
// place is the nearest point of a convex set and moves without jumps when a constraint goes away;
// the offset eases towards it, and is pushed at once wherever easing would break a constraint.
// Main thread only.
#include <vector>

#include "game/bodies/LevelPieces.h"
#include "game/camera/ObjectBounds.h"
#include "game/hud/PlayArea.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiRect.h"

namespace th {
class Camera;
class GameObject;
class Transform;
class PaintSurface;
} // namespace th

class CameraFraming {
public:
    /// Share of the play area's height kept free at each of its edges (what the renderer draws
    /// between physics steps may lie a little off the simulated pose).
    static constexpr float k_Margin = 0.03f;
    /// The middle part of the play area the cleaner stays in: this share of its width and height,
    /// centred.
    static constexpr float k_Middle = 0.6f;
    /// How fast the offset eases towards its place, per second.
    static constexpr float k_EaseRate = 6.f;

    /// Places i_Camera (on a child of the rig i_Rig, inside a level) for this frame.
    void Apply(const th::Transform& i_Rig, th::Camera& i_Camera, float i_DeltaTime);
    /// The play area as the last Apply used it.
    const th::UiRect& LastPlayArea() const { return m_LastArea; }

    /// A half-space of camera positions: A · position <= B.
    struct HalfSpace {
        th::Vector3 A;
        float B;
    };
    /// The point nearest i_Target inside every half-space, distance measured with moves along
    /// i_Back weighing i_BackWeight times a sideways move. i_Target when it is inside already.
    static th::Vector3 Nearest(const th::Vector3& i_Target, const std::vector<HalfSpace>& i_Spaces,
                               const th::Vector3& i_Back, float i_BackWeight);

private:
    void FindLevel(const th::GameObject* i_Level);
    void KeptInView(std::vector<th::Vector3>& o_Points, th::Vector3& o_Cleaner);

    PlayArea m_Area;
    th::UiRect m_LastArea;
    LevelPieces m_Pieces;
    WorldBox m_Room;
    MeshBoundsCache m_Bounds;
    float m_Depth = 0; // how far ahead of the camera the level placed the rig's point
    bool m_Placed = false;
    long m_LookedAt = -1000;
    th::Vector3 m_Last{0};
    std::vector<th::Vector3> m_Points;
    std::vector<HalfSpace> m_Spaces;
};
