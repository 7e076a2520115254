#pragma once
#include "platform/physics/Joint.h"

namespace th {

/// Keeps the two anchors together and lets the bodies turn freely about them (a ball joint).
class PointJoint : public Joint {
public:
    static void Reflect(Reflector<PointJoint>& r);

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& i_A, btRigidBody* i_B,
                                                        const Vector3& i_PivotA,
                                                        const Vector3& i_PivotB) override;
};

} // namespace th
