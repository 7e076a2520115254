/*
 * Wraps a Bullet body that exists for the component's whole life but takes part in the simulation
 * only while registered with PhysicsWorld. Enabling places the body at its transform and registers
 * it; RebuildShape then assembles the shape from the object's colliders and puts the body into the
 * Bullet world. Property setters keep their value in a member and derive Bullet's mass, factors,
 * damping and gravity from it, so these can be reapplied after the shape or the kind of body
 * changes. Velocities and poses live in the Bullet body itself.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace th {

using detail::FromBt;
using detail::ToBt;

namespace {
// Bullet treats zero mass as immovable, so a dynamic body never goes below this.
constexpr float k_MinMass = 1e-4f;
}

// The empty shape and unit inertia only make the body complete before any collider exists;
// ApplyMassProps replaces the inertia at once. There is no motion state, so poses are read from
// and written to the body directly.
Rigidbody::Rigidbody() {
    m_Shapes.push_back(std::make_unique<btEmptyShape>());
    btRigidBody::btRigidBodyConstructionInfo info(m_Mass, nullptr, m_Shapes.back().get(), btVector3(1, 1, 1));
    m_Body = std::make_unique<btRigidBody>(info);
    m_Body->setUserIndex(detail::k_BodyObject);
    m_Body->setUserPointer(this);
    // Limits for linear and angular speed below which Bullet may let the body fall asleep.
    m_Body->setSleepingThresholds(0.1f, 0.1f);
    ApplyMassProps();
}

Rigidbody::~Rigidbody() {
    // The world holds plain pointers to its bodies, so this one has to leave before its memory
    // goes.
    if (m_World) m_World->Unregister(*this);
}

void Rigidbody::Awake() {
    Component::Awake();
    // A disabled body still reports where its object is.
    PlaceAtTransform();
}

void Rigidbody::OnEnable() {
    Component::OnEnable();
    PlaceAtTransform();
    const Transform& t = GetTransform();
    // Taken together with the pose just placed, these are the baseline for noticing later changes
    // of the transform.
    m_SeenVersion = t.Version();
    m_SeenScale = t.LossyScale();
    GetEngine().GetOrAddSystem<PhysicsWorld>().Register(*this);
}

void Rigidbody::PlaceAtTransform() {
    const Transform& t = GetTransform();
    const btTransform pose = ToBt(t.Position(), t.Rotation());
    m_Body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the difference between these two poses;
    // setting both keeps a jump from counting as motion.
    m_Body->setInterpolationWorldTransform(pose);
}

void Rigidbody::OnDisable() {
    Component::OnDisable();
    if (m_World) m_World->Unregister(*this);
}

// ----- properties -----------------------------------------------------------------------------

void Rigidbody::SetMass(float i_Kilograms) {
    m_Mass = i_Kilograms;
    ApplyMassProps();
}

void Rigidbody::SetKinematic(bool i_Kinematic) {
    if (m_IsKinematic == i_Kinematic) return;
    m_IsKinematic = i_Kinematic;
    // Re-adding refreshes Bullet's lists and our pair rule, which both depend on the kind.
    bool was = m_InBulletWorld;
    if (was) {
        m_World->BulletWorld().removeRigidBody(m_Body.get());
        m_InBulletWorld = false;
    }
    ApplyMassProps();
    if (!i_Kinematic) {
        // Starts dynamic motion without a leftover difference from the last kinematic move.
        m_Body->setInterpolationWorldTransform(m_Body->getWorldTransform());
        m_Body->activate(true);
    } else {
        // SetVelocity and SetAngularVelocity ignore kinematic bodies, so the old motion is cleared
        // here directly.
        m_Body->setLinearVelocity(btVector3(0, 0, 0));
        m_Body->setAngularVelocity(btVector3(0, 0, 0));
    }
    if (was) {
        m_World->BulletWorld().addRigidBody(m_Body.get());
        m_InBulletWorld = true;
        ApplyGravity();
    }
}

void Rigidbody::SetUseGravity(bool i_Use) {
    m_UseGravity = i_Use;
    ApplyGravity();
}

void Rigidbody::SetDrag(float i_Drag) {
    m_Drag = i_Drag;
    // Marks the converted damping as stale; it stays so if ApplyDamping gets a step that is not
    // positive.
    m_DampingDt = -1;
    ApplyDamping(m_World ? m_World->m_LastDt : 0.02f);
}

void Rigidbody::SetAngularDrag(float i_Drag) {
    m_AngularDrag = i_Drag;
    m_DampingDt = -1;
    ApplyDamping(m_World ? m_World->m_LastDt : 0.02f);
}

void Rigidbody::SetConstraints(eRigidbodyConstraints i_Constraints) {
    m_Constraints = i_Constraints;
    ApplyFactors();
}

void Rigidbody::ApplyMassProps() {
    btRigidBody& b = *m_Body;
    if (m_IsKinematic) {
        b.setMassProps(0, btVector3(0, 0, 0));
        // setMassProps with zero mass has just set the static flag, so it must be cleared after
        // that call, not before.
        b.setCollisionFlags((b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                            ~btCollisionObject::CF_STATIC_OBJECT);
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        float mass = std::max(m_Mass, k_MinMass);
        btVector3 inertia(0, 0, 0);
        const btCollisionShape* s = b.getCollisionShape();
        // Inertia follows the shape, so this has to run again whenever the shape is replaced.
        if (s && s->getShapeType() != EMPTY_SHAPE_PROXYTYPE) {
            s->calculateLocalInertia(mass, inertia);
        } else {
            float r = 0.25f; // no collider: a small ball's inertia
            inertia.setValue(0.4f * mass * r * r, 0.4f * mass * r * r, 0.4f * mass * r * r);
        }
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setMassProps(mass, inertia);
        // An ordinary state change cannot leave DISABLE_DEACTIVATION, which a body that was
        // kinematic still has; only the forced one can.
        b.forceActivationState(ACTIVE_TAG);
        b.activate(true);
    }
    b.updateInertiaTensor();
    ApplyFactors();
    ApplyGravity();
}

void Rigidbody::ApplyFactors() {
    auto f = [&](eRigidbodyConstraints i_Flag) { return HasFlag(m_Constraints, i_Flag) ? 0.f : 1.f; };
    btVector3 lin(f(eRigidbodyConstraints::FreezePositionX), f(eRigidbodyConstraints::FreezePositionY),
                  f(eRigidbodyConstraints::FreezePositionZ));
    btVector3 ang(f(eRigidbodyConstraints::FreezeRotationX), f(eRigidbodyConstraints::FreezeRotationY),
                  f(eRigidbodyConstraints::FreezeRotationZ));
    m_Body->setLinearFactor(lin);
    m_Body->setAngularFactor(ang);
    // The factors affect only later changes, so motion already present on a frozen axis is removed
    // here: with Y frozen, (3, -2, 1) becomes (3, 0, 1).
    m_Body->setLinearVelocity(m_Body->getLinearVelocity() * lin);
    m_Body->setAngularVelocity(m_Body->getAngularVelocity() * ang);
}

void Rigidbody::ApplyDamping(float i_Dt) {
    if (i_Dt <= 0) return;
    // Bullet scales by (1 - d)^dt per step; we want 1 / (1 + drag * dt).
    auto convert = [&](float i_Drag) {
        if (i_Drag <= 0) return 0.f;
        // With drag 0.5 and a 0.02 s step this is 1 - 1.01^-50, about 0.392; Bullet's (1 -
        // 0.392)^0.02 then gives 0.990, which is 1 / 1.01. The result holds for this step length
        // only.
        float d = 1.f - std::pow(1.f + i_Drag * i_Dt, -1.f / i_Dt);
        return std::clamp(d, 0.f, 1.f);
    };
    m_Body->setDamping(convert(m_Drag), convert(m_AngularDrag));
    m_DampingDt = i_Dt;
}

void Rigidbody::ApplyGravity() {
    // Without this flag Bullet would overwrite the body's gravity with the world's when the body
    // is added, undoing SetUseGravity(false).
    m_Body->setFlags(m_Body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    Vector3 g = m_World ? m_World->Gravity() : Vector3(0, -9.81f, 0);
    m_Body->setGravity(m_UseGravity && !m_IsKinematic ? ToBt(g) : btVector3(0, 0, 0));
}

// Gathers the registered, non-trigger colliders of this object that belong to this body, and picks
// the simplest shape that fits: empty for none, the collider's own shape for a single centred one,
// a compound otherwise. The body stays at the transform's origin, which is also its centre of
// mass, so even a single off-centre collider needs a compound to carry its offset.
void Rigidbody::RebuildShape() {
    m_ShapeDirty = false;
    std::vector<Collider*> parts;
    for (auto& comp : GetGameObject().Components())
        if (auto* c = dynamic_cast<Collider*>(comp.get());
            c && c->m_World && c->m_Body == this && !c->IsTrigger())
            parts.push_back(c);
    // The body leaves before its shape changes, so that Bullet drops the broadphase entry and
    // contacts made with the old one.
    if (m_InBulletWorld) {
        m_World->BulletWorld().removeRigidBody(m_Body.get());
        m_InBulletWorld = false;
    }
    Vector3 scale = GetTransform().LossyScale();
    m_SeenScale = scale;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    m_ChildColliders.clear();
    if (parts.empty()) {
        shapes.push_back(std::make_unique<btEmptyShape>());
    } else if (parts.size() == 1 && parts[0]->Center() == Vector3(0)) {
        shapes.push_back(parts[0]->CreateShape(scale));
        m_ChildColliders.push_back(parts[0]);
    } else {
        // From five children on, the compound keeps a bounding-box tree; smaller ones are searched
        // child by child.
        auto compound = std::make_unique<btCompoundShape>(parts.size() > 4);
        for (Collider* c : parts) {
            shapes.push_back(c->CreateShape(scale));
            // The shape is built at world scale, so the offset must be too: centre (0, 1, 0) at
            // scale 2 lies at (0, 2, 0).
            btTransform local(btQuaternion::getIdentity(), ToBt(c->Center() * scale));
            compound->addChildShape(local, shapes.back().get());
            // Filled in step with addChildShape, so a child index in Bullet is also the index of
            // its collider here.
            m_ChildColliders.push_back(c);
        }
        // The compound does not own its children, so they stay in the list beside it. It goes last
        // because the body takes shapes.back() in every case.
        shapes.push_back(std::move(compound));
    }
    m_Layer = parts.empty() ? 0 : parts.front()->Layer();
    m_Body->setCollisionShape(shapes.back().get());
    m_Shapes.swap(shapes); // the old shapes go only now that Bullet no longer holds them
    ApplyMassProps();
    // A body without colliders is added too, so it still falls and can be held by joints.
    if (m_World) {
        m_World->BulletWorld().addRigidBody(m_Body.get(), btBroadphaseProxy::DefaultFilter,
                                            btBroadphaseProxy::AllFilter);
        m_InBulletWorld = true;
        ApplyGravity();
    }
}

// ----- motion ---------------------------------------------------------------------------------

Vector3 Rigidbody::Velocity() const { return FromBt(m_Body->getLinearVelocity()); }

void Rigidbody::SetVelocity(const Vector3& i_Velocity) {
    if (m_IsKinematic) return;
    m_Body->setLinearVelocity(ToBt(i_Velocity) * m_Body->getLinearFactor());
    // A zero velocity does not wake a sleeping body, so clearing the speed each step lets it rest.
    if (i_Velocity != Vector3(0)) m_Body->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const { return FromBt(m_Body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const Vector3& i_Velocity) {
    if (m_IsKinematic) return;
    m_Body->setAngularVelocity(ToBt(i_Velocity) * m_Body->getAngularFactor());
    if (i_Velocity != Vector3(0)) m_Body->activate(true);
}

void Rigidbody::AddForce(const Vector3& i_Force, eForceMode i_Mode) {
    AddForceAtOffset(i_Force, nullptr, i_Mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& i_Force, const Vector3& i_WorldPoint, eForceMode i_Mode) {
    // Bullet expects the offset from the centre of mass in world axes, not a world point.
    const btVector3 rel = ToBt(i_WorldPoint) - m_Body->getCenterOfMassPosition();
    AddForceAtOffset(i_Force, &rel, i_Mode);
}

// A null offset applies the push through the centre of mass, without turning the body. Forces
// gather until the next step, while impulses change the velocity at once.
void Rigidbody::AddForceAtOffset(const Vector3& i_Force, const btVector3* i_Offset, eForceMode i_Mode) {
    if (m_IsKinematic) return;
    // The mass-free modes are the mass-aware ones scaled by the mass.
    const bool massFree = i_Mode == eForceMode::Acceleration || i_Mode == eForceMode::VelocityChange;
    // Acceleration 3 on a 2 kg body becomes a force of 6 N. The mass has the same floor as in
    // ApplyMassProps, so the scaling cancels exactly.
    const btVector3 f = ToBt(i_Force) * (massFree ? std::max(m_Mass, k_MinMass) : 1.f);
    const bool atOnce = i_Mode == eForceMode::Impulse || i_Mode == eForceMode::VelocityChange;
    if (atOnce)
        i_Offset ? m_Body->applyImpulse(f, *i_Offset) : m_Body->applyCentralImpulse(f);
    else
        i_Offset ? m_Body->applyForce(f, *i_Offset) : m_Body->applyCentralForce(f);
    m_Body->activate(true);
}

void Rigidbody::AddTorque(const Vector3& i_Torque, eForceMode i_Mode) {
    if (m_IsKinematic) return;
    btVector3 t = ToBt(i_Torque);
    // World inertia from the local diagonal, for the modes that ignore it.
    const btMatrix3x3& r = m_Body->getWorldTransform().getBasis();
    btVector3 inv = m_Body->getInvInertiaDiagLocal();
    // Bullet stores inverses; an axis with inverse 0 cannot be turned and gets 0 instead of a
    // division by zero.
    btVector3 diag(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                   inv.z() > 0 ? 1 / inv.z() : 0);
    btMatrix3x3 inertia = r.scaled(diag) * r.transpose();
    switch (i_Mode) {
        case eForceMode::Force: m_Body->applyTorque(t); break;
        case eForceMode::Acceleration: m_Body->applyTorque(inertia * t); break;
        case eForceMode::Impulse: m_Body->applyTorqueImpulse(t); break;
        case eForceMode::VelocityChange:
            // No torque call is involved here, so the frozen axes have to be masked by hand.
            m_Body->setAngularVelocity(m_Body->getAngularVelocity() + t * m_Body->getAngularFactor());
            break;
    }
    m_Body->activate(true);
}

void Rigidbody::AddExplosionForce(float i_Force, const Vector3& i_Centre, float i_Radius,
                                  float i_UpwardsModifier, eForceMode i_Mode) {
    if (m_IsKinematic) return;
    Vector3 com = Position();
    float distance = glm::length(com - i_Centre);
    if (i_Radius > 0 && distance > i_Radius) return;
    // Fades linearly with the distance to the real centre, not the lowered one: at 2 m of a 5 m
    // radius, 0.6 of the force remains. A radius of 0 or less means full force at any distance.
    float falloff = i_Radius > 0 ? 1.f - distance / i_Radius : 1.f;
    // The modifier lowers the apparent centre, so the push points more upwards.
    Vector3 dir = com - (i_Centre - Vector3(0, i_UpwardsModifier, 0));
    float len = glm::length(dir);
    // A body right at the apparent centre has no direction to be pushed in.
    if (len < 1e-6f) return;
    AddForce(dir / len * (i_Force * falloff), i_Mode);
}

// Only records the target; Position() keeps its value until the world applies the move, and a
// second call before then replaces the first.
void Rigidbody::MovePosition(const Vector3& i_Position) {
    m_MoveTarget = i_Position;
    m_HasMove = true;
}

void Rigidbody::MoveRotation(const Quaternion& i_Rotation) {
    m_RotateTarget = glm::normalize(i_Rotation);
    m_HasRotate = true;
}

// Jumps to the transform's pose and keeps the current velocities.
void Rigidbody::SyncToTransform() {
    PlaceAtTransform();
    m_Body->activate(true);
}

Vector3 Rigidbody::Position() const { return FromBt(m_Body->getWorldTransform().getOrigin()); }
Quaternion Rigidbody::Rotation() const { return FromBt(m_Body->getWorldTransform().getRotation()); }

void Rigidbody::Sleep() {
    if (m_IsKinematic) return;
    // Cleared so that the body does not resume its old motion when something wakes it.
    m_Body->setLinearVelocity(btVector3(0, 0, 0));
    m_Body->setAngularVelocity(btVector3(0, 0, 0));
    m_Body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() { m_Body->activate(true); }

// False for a kinematic body, which ApplyMassProps keeps in DISABLE_DEACTIVATION.
bool Rigidbody::IsSleeping() const { return m_Body->getActivationState() == ISLAND_SLEEPING; }

} // namespace th
