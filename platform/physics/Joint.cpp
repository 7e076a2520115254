/*
 * Connects a joint's settings to the physics world. A change made while the joint is registered
 * discards the live constraint and marks the world dirty, and the next sync builds another from
 * the current fields.
 */
#include "platform/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace th {

Joint::Joint() = default;

Joint::~Joint() {
    if (m_World) m_World->Unregister(*this);
}

void Joint::OnEnable() {
    Component::OnEnable();
    GetEngine().GetOrAddSystem<PhysicsWorld>().Register(*this);
}

void Joint::OnDisable() {
    Component::OnDisable();
    if (m_World) m_World->Unregister(*this);
}

void Joint::SetConnectedBody(Rigidbody* i_Body) {
    m_ConnectedBody = Ref<Rigidbody>(i_Body);
    // With auto-configuration on, clearing this makes the next build compute the connected anchor
    // afresh.
    m_ConnectedAnchorSet = false;
    Changed();
}

void Joint::SetAnchor(const Vector3& i_Anchor) {
    m_Anchor = i_Anchor;
    m_ConnectedAnchorSet = false;
    Changed();
}

void Joint::SetConnectedAnchor(const Vector3& i_Anchor) {
    m_ConnectedAnchor = i_Anchor;
    // Otherwise the next build could overwrite the explicit anchor.
    m_AutoConfigure = false;
    Changed();
}

void Joint::SetAutoConfigureConnectedAnchor(bool i_Auto) {
    m_AutoConfigure = i_Auto;
    m_ConnectedAnchorSet = false;
    Changed();
}

void Joint::SetEnableCollision(bool i_Enable) {
    m_EnableCollision = i_Enable;
    Changed();
}

void Joint::Changed() {
    if (!m_World) return;
    // Rebuilt at the next step with the new settings.
    if (m_Constraint) {
        // Bullet's world keeps a raw pointer, so the constraint leaves it before being freed.
        m_World->BulletWorld().removeConstraint(m_Constraint.get());
        m_Constraint.reset();
    }
    m_World->MarkDirty();
}

} // namespace th
