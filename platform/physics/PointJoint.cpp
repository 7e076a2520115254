#include "platform/physics/PointJoint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"

namespace th {

std::unique_ptr<btTypedConstraint> PointJoint::CreateConstraint(btRigidBody& i_A, btRigidBody* i_B,
                                                                const Vector3& i_PivotA,
                                                                const Vector3& i_PivotB) {
    if (i_B)
        return std::make_unique<btPoint2PointConstraint>(i_A, *i_B, detail::ToBt(i_PivotA),
                                                         detail::ToBt(i_PivotB));
    auto c = std::make_unique<btPoint2PointConstraint>(i_A, detail::ToBt(i_PivotA));
    c->setPivotB(detail::ToBt(i_PivotB));
    return c;
}

} // namespace th
