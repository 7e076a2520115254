#pragma once
// A body of the level, on the scene object tagged "DeadBody" whose trigger marks the reach around
// it. The body is a ragdoll that hangs from its grip, a kinematic rigid body moved to the carrier's
// hand every physics step while held; the joint that ties the ragdoll to the grip is authored in
// the body's template on the grip object, so hiding the grip lets the body fall. Main thread only.
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"

class DeadBody : public th::Component {
public:
    /// The grip; active only while the body is held.
    th::Ref<th::GameObject> HoldingPoint;
    /// The body's visible character; hidden once the body is thrown away.
    th::Ref<th::GameObject> CharacterNode;
    /// The grip's body, made kinematic when the body is enabled.
    th::Ref<th::Rigidbody> HoldingPointRB;
    /// Inside a disposal point; it can no longer be picked up.
    bool IsThrownAway = false;
    bool IsHeld = false;

    static void Reflect(th::Reflector<DeadBody>& r) {
        r.Field("HoldingPoint", &DeadBody::HoldingPoint)
            .Field("CharacterNode", &DeadBody::CharacterNode)
            .Field("HoldingPointRB", &DeadBody::HoldingPointRB)
            .Field("IsThrownAway", &DeadBody::IsThrownAway)
            .Field("IsHeld", &DeadBody::IsHeld);
    }

    /// Counts itself into GameManager::DeadBodies and makes the grip kinematic.
    void OnEnable() override;
    /// While held, moves the grip to the hand.
    void FixedUpdate() override;

    /// The grip follows i_Hand from now on.
    void Hold(th::GameObject* i_Hand);
    /// Lets go; with i_InsideDubster the body is counted as disposed of and hidden.
    void Release(bool i_InsideDubster);

    /// The hand the grip follows, or nullptr.
    th::GameObject* Target() const { return m_Target.Get(); }

private:
    th::Ref<th::GameObject> m_Target;
};
