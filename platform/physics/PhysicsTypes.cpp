/*
 * Describes the physics components to the reflection system and registers the concrete types by
 * name. Reflect functions pair a field name with a member pointer, and derived shapes and joints
 * add their own fields after their base's. The strings are independent of the C++ names, for
 * instance m_LowTwist appears as LowTwistLimit, so a member can be renamed while its string stays.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/assets/Reflection.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PointJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/VerletRope.h"

namespace th {

void Rigidbody::Reflect(Reflector<Rigidbody>& r) {
    r.Field("Mass", &Rigidbody::m_Mass)
        .Field("IsKinematic", &Rigidbody::m_IsKinematic)
        .Field("UseGravity", &Rigidbody::m_UseGravity)
        .Field("Drag", &Rigidbody::m_Drag)
        .Field("AngularDrag", &Rigidbody::m_AngularDrag)
        .Field("Constraints", &Rigidbody::m_Constraints);
}

void Collider::Reflect(Reflector<Collider>& r) {
    // Layer is bound straight to the member and does not pass through the clamp in SetLayer; the
    // world's layer functions check the range themselves before shifting.
    r.Field("IsTrigger", &Collider::m_IsTrigger)
        .Field("Center", &Collider::m_Center)
        .Field("Layer", &Collider::m_Layer);
}

void BoxCollider::Reflect(Reflector<BoxCollider>& r) {
    // Without Base, the box's description would lack IsTrigger, Center and Layer.
    r.Base<Collider>().Field("Size", &BoxCollider::m_Size);
}

void SphereCollider::Reflect(Reflector<SphereCollider>& r) {
    r.Base<Collider>().Field("Radius", &SphereCollider::m_Radius);
}

void CapsuleCollider::Reflect(Reflector<CapsuleCollider>& r) {
    r.Base<Collider>()
        .Field("Radius", &CapsuleCollider::m_Radius)
        .Field("Height", &CapsuleCollider::m_Height)
        .Field("Direction", &CapsuleCollider::m_Direction);
}

void Joint::Reflect(Reflector<Joint>& r) {
    // Bound as a Ref, not a raw pointer, because BuildJoint has to tell a reference that was never
    // set from one whose body is gone.
    r.Field("ConnectedBody", &Joint::m_ConnectedBody)
        .Field("Anchor", &Joint::m_Anchor)
        .Field("ConnectedAnchor", &Joint::m_ConnectedAnchor)
        .Field("AutoConfigureConnectedAnchor", &Joint::m_AutoConfigure)
        .Field("EnableCollision", &Joint::m_EnableCollision);
}

void PointJoint::Reflect(Reflector<PointJoint>& r) {
    r.Base<Joint>()
        .Field("ErrorReduction", &PointJoint::m_ErrorReduction)
        .Field("MaxForce", &PointJoint::m_MaxForce);
}

void CharacterJoint::Reflect(Reflector<CharacterJoint>& r) {
    r.Base<Joint>()
        .Field("Axis", &CharacterJoint::m_Axis)
        .Field("SwingAxis", &CharacterJoint::m_SwingAxis)
        .Field("LowTwistLimit", &CharacterJoint::m_LowTwist)
        .Field("HighTwistLimit", &CharacterJoint::m_HighTwist)
        .Field("Swing1Limit", &CharacterJoint::m_Swing1)
        .Field("Swing2Limit", &CharacterJoint::m_Swing2);
}

// Collider and Joint are not registered because their pure virtual functions make them impossible
// to instantiate.
void RegisterPhysicsTypes() {
    auto& reg = TypeRegistry::Instance();
    reg.RegisterComponent<Rigidbody>("Rigidbody");
    reg.RegisterComponent<BoxCollider>("BoxCollider");
    reg.RegisterComponent<SphereCollider>("SphereCollider");
    reg.RegisterComponent<CapsuleCollider>("CapsuleCollider");
    reg.RegisterComponent<PointJoint>("PointJoint");
    reg.RegisterComponent<CharacterJoint>("CharacterJoint");
    reg.RegisterComponent<VerletRope>("VerletRope");
    reg.RegisterComponent<PhysicsSettings>("PhysicsSettings");
}

} // namespace th
