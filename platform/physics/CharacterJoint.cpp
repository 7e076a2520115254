#include "platform/physics/CharacterJoint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"

namespace th {

using detail::ToBt;

void CharacterJoint::SetAxis(const Vector3& i_Axis) {
    m_Axis = i_Axis;
    Changed();
}
void CharacterJoint::SetSwingAxis(const Vector3& i_Axis) {
    m_SwingAxis = i_Axis;
    Changed();
}
void CharacterJoint::SetTwistLimits(float i_LowDegrees, float i_HighDegrees) {
    m_LowTwist = std::min(i_LowDegrees, i_HighDegrees);
    m_HighTwist = std::max(i_LowDegrees, i_HighDegrees);
    Changed();
}
void CharacterJoint::SetSwingLimits(float i_Swing1Degrees, float i_Swing2Degrees) {
    m_Swing1 = i_Swing1Degrees;
    m_Swing2 = i_Swing2Degrees;
    Changed();
}

std::unique_ptr<btTypedConstraint> CharacterJoint::CreateConstraint(btRigidBody& i_A, btRigidBody* i_B,
                                                                    const Vector3& i_PivotA,
                                                                    const Vector3& i_PivotB) {
    // Bullet twists about the frame's X axis and swings about its Y (span 2) and Z (span 1).
    Vector3 x = glm::length(m_Axis) > 1e-6f ? glm::normalize(m_Axis) : Vector3(1, 0, 0);
    Vector3 y = m_SwingAxis - x * glm::dot(m_SwingAxis, x);
    if (glm::length(y) < 1e-6f)
        y = std::abs(x.y) < 0.9f ? glm::cross(x, Vector3(0, 1, 0)) : glm::cross(x, Vector3(1, 0, 0));
    y = glm::normalize(y);
    Vector3 z = glm::cross(x, y);
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    btTransform frameA(basis, ToBt(i_PivotA));
    // The rest pose is the pose now: B's frame is A's frame seen from B.
    btTransform worldA = i_A.getWorldTransform() * frameA;
    btTransform frameB = i_B ? i_B->getWorldTransform().inverse() * worldA : worldA;
    frameB.setOrigin(ToBt(i_PivotB));
    // Centre an uneven twist range by turning A's frame to its middle.
    float mid = glm::radians(0.5f * (m_LowTwist + m_HighTwist));
    frameA.setBasis(frameA.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), mid)));
    auto toSpan = [](float i_Degrees) { return glm::radians(std::clamp(std::abs(i_Degrees), 1.f, 177.f)); };
    float twist = glm::radians(std::clamp(0.5f * (m_HighTwist - m_LowTwist), 1.f, 177.f));
    std::unique_ptr<btConeTwistConstraint> c =
        i_B ? std::make_unique<btConeTwistConstraint>(i_A, *i_B, frameA, frameB)
            : std::make_unique<btConeTwistConstraint>(i_A, frameA);
    if (!i_B) {
        // Tied to the world: Bullet's single-body form places B's frame at A's; move it to the anchor.
        c->setFrames(frameA, frameB);
    }
    c->setLimit(toSpan(m_Swing2), toSpan(m_Swing1), twist);
    return c;
}

} // namespace th
