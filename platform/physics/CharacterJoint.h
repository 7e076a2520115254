#pragma once
#include "platform/physics/Joint.h"

namespace th {

/// A ball joint with limits, for ragdoll limbs: Axis is the twist axis (along the limb) and
/// SwingAxis the main swing axis, both in this object's local space. Limits are in degrees
/// measured from the pose the bodies have when the joint goes live.
class CharacterJoint : public Joint {
public:
    const Vector3& Axis() const { return m_Axis; }
    void SetAxis(const Vector3& i_Axis);
    const Vector3& SwingAxis() const { return m_SwingAxis; }
    void SetSwingAxis(const Vector3& i_Axis);
    /// Twist range about Axis, low <= 0 <= high.
    float LowTwistLimit() const { return m_LowTwist; }
    float HighTwistLimit() const { return m_HighTwist; }
    void SetTwistLimits(float i_LowDegrees, float i_HighDegrees);
    /// Swing about SwingAxis, and about the axis perpendicular to both.
    float Swing1Limit() const { return m_Swing1; }
    float Swing2Limit() const { return m_Swing2; }
    void SetSwingLimits(float i_Swing1Degrees, float i_Swing2Degrees);

    static void Reflect(Reflector<CharacterJoint>& r);

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& i_A, btRigidBody* i_B,
                                                        const Vector3& i_PivotA,
                                                        const Vector3& i_PivotB) override;

private:
    Vector3 m_Axis{1, 0, 0};
    Vector3 m_SwingAxis{0, 1, 0};
    float m_LowTwist = -20;
    float m_HighTwist = 70;
    float m_Swing1 = 40;
    float m_Swing2 = 40;
};

} // namespace th
