/*
 * Holds the tuning of a ball joint and builds Bullet's point-to-point constraint from it; both
 * setters store the raw value and report it through Changed(), and checking waits until
 * CreateConstraint.
 */
#include "platform/physics/PointJoint.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics/BulletMath.h"

namespace th {

void PointJoint::SetErrorReduction(float i_Share) {
    m_ErrorReduction = i_Share;
    Changed();
}

void PointJoint::SetMaxForce(float i_Newtons) {
    m_MaxForce = i_Newtons;
    Changed();
}

std::unique_ptr<btTypedConstraint> PointJoint::CreateConstraint(btRigidBody& i_A, btRigidBody* i_B,
                                                                const Vector3& i_PivotA,
                                                                const Vector3& i_PivotB) {
    std::unique_ptr<btPoint2PointConstraint> c;
    if (i_B) {
        c = std::make_unique<btPoint2PointConstraint>(i_A, *i_B, detail::ToBt(i_PivotA),
                                                      detail::ToBt(i_PivotB));
    } else {
        c = std::make_unique<btPoint2PointConstraint>(i_A, detail::ToBt(i_PivotA));
        // The one-body constructor derives the second pivot from the body's current pose, so the
        // given world-side pivot has to replace it.
        c->setPivotB(detail::ToBt(i_PivotB));
    }
    // Clamping would let NaN through, hence the finite test first; a share of 0 becomes 0.001.
    const float erp = std::isfinite(m_ErrorReduction) ? m_ErrorReduction : 0.2f;
    c->setParam(BT_CONSTRAINT_ERP, std::clamp(erp, 0.001f, 1.f));
    // Bullet limits impulse per step, so 100 N at a 0.02 s step becomes 2 N s.
    if (m_MaxForce > 0 && std::isfinite(m_MaxForce))
        c->m_setting.m_impulseClamp = m_MaxForce * GetEngine().GetTime().FixedDeltaTime;
    return c;
}

} // namespace th
