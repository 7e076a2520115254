#pragma once
#include "platform/physics/Joint.h"

namespace th {

/// Keeps the two anchors together and lets the bodies turn freely about them (a ball joint).
class PointJoint : public Joint {
public:
    /// Share of the gap between the anchors closed per physics step, in (0, 1]. Their velocities
    /// are matched at once either way; a low value lets a gap that is there when the joint goes
    /// live (a body picked up by a grip away from it) close over several steps instead of in a jolt.
    float ErrorReduction() const { return m_ErrorReduction; }
    void SetErrorReduction(float i_Share);
    /// Strongest pull the joint exerts, newtons; 0 is no limit. A grip with a limit lets a heavy
    /// body lag behind a hand that jerks, instead of snapping the body's own joints.
    float MaxForce() const { return m_MaxForce; }
    void SetMaxForce(float i_Newtons);

    static void Reflect(Reflector<PointJoint>& r);

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& i_A, btRigidBody* i_B,
                                                        const Vector3& i_PivotA,
                                                        const Vector3& i_PivotB) override;

private:
    float m_ErrorReduction = 0.2f; // the Bullet world's own default
    float m_MaxForce = 0;
};

} // namespace th
