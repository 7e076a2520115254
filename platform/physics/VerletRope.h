#pragma once
// A rope through a chain of scene nodes, simulated by position-based (Verlet) steps in the physics
// step: gravity, damping, a fixed rest length between neighbours and a floor plane it rests on.
// The first and last nodes can be pinned (they are moved by others, and the rope follows them);
// the nodes in between are written by the rope in world space. While both ends are pinned the rest
// length grows with the distance between them, so a pinned end never has to fight the rope: a hose
// that pays out as its holder walks away. Needs no Bullet objects. Main thread only.
#include <vector>

#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace th {

class VerletRope : public Component {
public:
    /// The rope's nodes from one end to the other.
    std::vector<Ref<GameObject>> Points;
    bool PinFirst = true;
    bool PinLast = true;
    /// Rest length between neighbouring nodes, metres.
    float SegmentLength = 0.4f;
    /// Metres per second squared.
    Vector3 Gravity{0, -9.81f, 0};
    /// Share of the velocity lost per step, in [0, 1].
    float Damping = 0.05f;
    /// Constraint passes per step; more is stiffer.
    int Iterations = 12;
    /// World height of the floor the rope rests on, and the rope's radius above it.
    float FloorHeight = 0;
    float Radius = 0.04f;

    static void Reflect(Reflector<VerletRope>& r) {
        r.Field("Points", &VerletRope::Points)
            .Field("PinFirst", &VerletRope::PinFirst)
            .Field("PinLast", &VerletRope::PinLast)
            .Field("SegmentLength", &VerletRope::SegmentLength)
            .Field("Gravity", &VerletRope::Gravity)
            .Field("Damping", &VerletRope::Damping)
            .Field("Iterations", &VerletRope::Iterations)
            .Field("FloorHeight", &VerletRope::FloorHeight)
            .Field("Radius", &VerletRope::Radius);
    }

    void OnEnable() override;
    void FixedUpdate() override;

    /// Advances the rope by one step of i_Dt seconds (FixedUpdate does this with the fixed step).
    void Simulate(float i_Dt);
    /// Rest length in effect after the last step (SegmentLength, or longer while stretched).
    float CurrentSegmentLength() const { return m_Rest; }
    /// Restarts the simulation from where the nodes are now, at rest.
    void ResetState();

private:
    std::vector<Vector3> m_Now;
    std::vector<Vector3> m_Before;
    float m_Rest = 0;
};

} // namespace th
