/*
 * Ties a collider's lifetime and settings to the physics world. Enabling registers it and
 * disabling unregisters it, while a change of centre, trigger state or dimension just raises dirty
 * flags that the world's next sync acts on. Outside the world nothing needs flagging, since
 * registration marks the collider dirty.
 */
#include "platform/physics/Collider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace th {

Collider::Collider() = default;

Collider::~Collider() {
    // Normally gone at its disable hook; no hooks run from a destructor.
    if (m_World) m_World->Unregister(*this, false);
}

void Collider::OnEnable() {
    Component::OnEnable();
    GetEngine().GetOrAddSystem<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
    Component::OnDisable();
    if (m_World) m_World->Unregister(*this, true);
}

void Collider::SetLayer(int i_Layer) { m_Layer = std::clamp(i_Layer, 0, 31); }

void Collider::SetIsTrigger(bool i_Trigger) {
    if (m_IsTrigger == i_Trigger) return;
    m_IsTrigger = i_Trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& i_Center) {
    m_Center = i_Center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (!m_World) return;
    m_Dirty = true;
    if (m_Body) m_Body->m_ShapeDirty = true;
    // m_Body is null until the collider is first placed, so the registered body on the same object
    // is flagged too.
    if (Rigidbody* rb = GetGameObject().GetComponent<Rigidbody>(); rb && rb->m_World) rb->m_ShapeDirty = true;
    m_World->MarkDirty();
}

Rigidbody* Collider::AttachedRigidbody() const { return m_Body; }

} // namespace th
