/*
 * Runs a Bullet world in step with the game's transforms and turns its contacts into collision and
 * trigger hooks. Registering a component mostly links it in and sets dirty flags; Sync builds the
 * shapes, objects and constraints later, just before a step or a ray needs them. A step pushes
 * transforms in, syncs, advances Bullet once, writes poses back, records them for drawing, then
 * compares the touching pairs with the last step's and delivers the differences. The lists and
 * Bullet's user pointers hold raw pointers, so a component must be unregistered before it dies.
 * Hooks run last in a step because they may change the lists that the earlier stages walk.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <limits>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HookGuard.h"
#include "platform/core/Log.h"
#include "platform/core/StateHasher.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"

namespace th {

using detail::FromBt;
using detail::k_BodyObject;
using detail::k_ColliderObject;
using detail::ToBt;

namespace {
// A collision counts as touching up to this gap (metres); Bullet keeps points slightly apart too.
constexpr float k_TouchDistance = 0.005f;

// What the pair filter needs to know about one Bullet object. Known stays false for an object that
// carries neither of our tags; Empty marks a body that has no shape to touch with.
struct Side {
    Rigidbody* Body = nullptr;
    bool Trigger = false;
    bool Known = false;
    bool Empty = false;
    int Layer = 0;
};

// The userIndex tag must be read before the userPointer is cast, since the pointer is a Rigidbody
// under one tag and a Collider under the other.
Side SideOf(const btCollisionObject* i_O) {
    Side s;
    if (i_O->getUserIndex() == k_BodyObject) {
        auto* rb = static_cast<Rigidbody*>(i_O->getUserPointer());
        s.Body = rb;
        s.Layer = rb->Layer();
        s.Known = true;
        // The null test has to come first: the shape type can't be read from a body that has no
        // shape yet.
        s.Empty = rb->BulletBody().getCollisionShape() == nullptr ||
                  rb->BulletBody().getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE;
    } else if (i_O->getUserIndex() == k_ColliderObject) {
        auto* c = static_cast<Collider*>(i_O->getUserPointer());
        // A trigger riding on a body reports that body as its own, which lets the filter keep the
        // two from pairing with each other.
        s.Body = c->AttachedRigidbody();
        s.Trigger = c->IsTrigger();
        s.Known = true;
        s.Layer = c->Layer();
    }
    return s;
}

// The pair rule (see the header): runs when Bullet's broadphase first sees two objects overlap.
struct PairFilter : btOverlapFilterCallback {
    const PhysicsWorld* World = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* i_P0, btBroadphaseProxy* i_P1) const override {
        // A custom callback replaces Bullet's own group and mask test, so that test is repeated
        // here before our rules.
        if (!(i_P0->m_collisionFilterGroup & i_P1->m_collisionFilterMask) ||
            !(i_P1->m_collisionFilterGroup & i_P0->m_collisionFilterMask))
            return false;
        Side a = SideOf(static_cast<const btCollisionObject*>(i_P0->m_clientObject));
        Side b = SideOf(static_cast<const btCollisionObject*>(i_P1->m_clientObject));
        if (!a.Known || !b.Known) return true;
        if (a.Empty || b.Empty) return false;
        // Without a body on either side both objects are static, so even two triggers placed this
        // way do not report each other.
        if (!a.Body && !b.Body) return false;
        if (a.Body && a.Body == b.Body) return false;
        if (!World->LayersCollide(a.Layer, b.Layer)) return false;
        // Two kinematic bodies, or a kinematic body and a static collider, have nothing for the
        // solver to push, so they pair only when one side is a trigger.
        bool dynamic = (a.Body && !a.Body->IsKinematic()) || (b.Body && !b.Body->IsKinematic());
        return a.Trigger || b.Trigger || dynamic;
    }
};

Collider* Resolve(const btCollisionObject* i_O, int i_Child);

} // namespace

// Pairs are kept sorted by the two colliders' creation order.
bool PhysicsWorld::PairLess(const Pair& i_X, const Pair& i_Y) {
    // Compares the first key, then the second: (3, 9) comes before (4, 1), and (3, 5) before (3,
    // 9). Using creation indices keeps the order of reports independent of memory addresses.
    return i_X.KA != i_Y.KA ? i_X.KA < i_Y.KA : i_X.KB < i_Y.KB;
}
bool PhysicsWorld::SamePair(const Pair& i_X, const Pair& i_Y) { return i_X.KA == i_Y.KA && i_X.KB == i_Y.KB; }

// Member order matters: World keeps pointers to the four members above it, so they must be built
// before it and destroyed after it.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration Config;
    btCollisionDispatcher Dispatcher{&Config};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    btDiscreteDynamicsWorld World{&Dispatcher, &Broadphase, &Solver, &Config};
    PairFilter Filter;
};

// Bodies are fed in list order, so that order is part of the result as well as the poses and
// speeds. Sync's sort by depth and creation index settles it.
void PhysicsWorld::HashState(StateHasher& io_H) const {
    for (const Rigidbody* b : m_Bodies) {
        io_H.Add(b->GetGameObject().Name());
        io_H.Add(b->Position());
        io_H.Add(b->Rotation());
        io_H.Add(b->Velocity());
        io_H.Add(b->AngularVelocity());
    }
}

PhysicsWorld::PhysicsWorld() : m_Bullet(std::make_unique<Bullet>()) {
    m_DynamicsWorld = &m_Bullet->World;
    m_DynamicsWorld->setGravity(ToBt(m_Gravity));
    m_Bullet->Filter.World = this;
    // Bullet keeps just the pointer, which is why the filter lives in the same struct as the world
    // that calls it.
    m_DynamicsWorld->getPairCache()->setOverlapFilterCallback(&m_Bullet->Filter);
    // All 32 bits set: each layer meets each other layer, and itself, until SetLayersCollide
    // clears a bit.
    std::fill(std::begin(m_LayerMasks), std::end(m_LayerMasks), ~std::uint32_t(0));
    // Sleeping and static objects keep their boxes; we refresh the ones we move ourselves.
    m_DynamicsWorld->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave before the engine drops its systems; detach any that did not.
    while (!m_Joints.empty()) Unregister(*m_Joints.back());
    while (!m_Colliders.empty()) Unregister(*m_Colliders.back(), false);
    while (!m_Bodies.empty()) Unregister(*m_Bodies.back());
}

void PhysicsWorld::SetGravity(const Vector3& i_Gravity) {
    m_Gravity = i_Gravity;
    m_DynamicsWorld->setGravity(ToBt(i_Gravity));
    // Bullet passes a new world gravity on to bodies that are awake; this loop reaches the
    // sleeping ones too.
    for (Rigidbody* rb : m_Bodies) rb->ApplyGravity();
}

// Both masks are written so the table stays symmetric: (2, 5, false) clears bit 5 of mask 2 and
// bit 2 of mask 5. Layers outside 0 to 31 are ignored, which also keeps the shifts within the
// 32-bit width. Pairs that Bullet already tracks keep their earlier answer until their boxes part
// and meet again.
void PhysicsWorld::SetLayersCollide(int i_A, int i_B, bool i_Collide) {
    if (i_A < 0 || i_A > 31 || i_B < 0 || i_B > 31) return;
    const std::uint32_t a = 1u << i_A, b = 1u << i_B;
    m_LayerMasks[i_A] = i_Collide ? (m_LayerMasks[i_A] | b) : (m_LayerMasks[i_A] & ~b);
    m_LayerMasks[i_B] = i_Collide ? (m_LayerMasks[i_B] | a) : (m_LayerMasks[i_B] & ~a);
}

bool PhysicsWorld::LayersCollide(int i_A, int i_B) const {
    // A layer out of range has no mask, so it counts as meeting everything.
    if (i_A < 0 || i_A > 31 || i_B < 0 || i_B > 31) return true;
    return (m_LayerMasks[i_A] >> i_B) & 1u;
}

// ----- registration ---------------------------------------------------------------------------

void PhysicsWorld::Register(Rigidbody& i_Body) {
    i_Body.m_World = this;
    // Nothing goes to Bullet here; the dirty flag makes the next Sync call RebuildShape.
    i_Body.m_ShapeDirty = true;
    m_Bodies.push_back(&i_Body);
    // The object's colliders become part of the body.
    for (auto& comp : i_Body.GetGameObject().Components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->m_World == this) c->m_Dirty = true;
    // The new body sits at the end of the list with its depth not yet worked out, so Sync has to
    // sort again.
    m_OrderDirty = true;
    m_Dirty = true;
}

void PhysicsWorld::Unregister(Rigidbody& i_Body) {
    // Constraints go before the body does, because Bullet's constraint holds references to both of
    // its bodies.
    DropJointsOf(i_Body);
    // Whatever rested on the body or hung from it must notice that it is gone.
    for (const Pair& p : m_Pairs) {
        // This relies on m_Body of both colliders, so it must run before the loop below clears it.
        if (p.A->m_Body == &i_Body && p.B->m_Body) p.B->m_Body->WakeUp();
        if (p.B->m_Body == &i_Body && p.A->m_Body) p.A->m_Body->WakeUp();
    }
    if (i_Body.m_InBulletWorld) {
        m_DynamicsWorld->removeRigidBody(i_Body.m_Body.get());
        i_Body.m_InBulletWorld = false;
    }
    for (Collider* c : m_Colliders)
        if (c->m_Body == &i_Body) {
            // The collider stays registered and is marked dirty, so the next Sync gives it a
            // static object of its own, unless it has left the world by then.
            c->m_Body = nullptr;
            c->m_Dirty = true;
        }
    i_Body.m_ChildColliders.clear();
    i_Body.m_World = nullptr;
    // The body must be registered in this world: the result of find is erased without a test for
    // the end.
    m_Bodies.erase(std::find(m_Bodies.begin(), m_Bodies.end(), &i_Body));
    m_Dirty = true;
}

void PhysicsWorld::Register(Collider& i_C) {
    i_C.m_World = this;
    // The Bullet side is built at the next Sync, so several changes made before then cost one
    // build.
    i_C.m_Dirty = true;
    m_Colliders.push_back(&i_C);
    m_Dirty = true;
}

// Takes the collider out of Bullet, its body and the pair list, and then reports the lost
// contacts. With i_SendExits false the pairs are dropped silently.
void PhysicsWorld::Unregister(Collider& i_C, bool i_SendExits) {
    if (i_C.m_InBulletWorld) {
        m_DynamicsWorld->removeCollisionObject(i_C.m_Object.get());
        i_C.m_InBulletWorld = false;
    }
    if (Rigidbody* rb = i_C.m_Body) {
        // The body's shape still holds a copy of ours until the next build; stop reporting it.
        for (Collider*& cc : rb->m_ChildColliders)
            if (cc == &i_C) cc = nullptr;
        // A trigger is not part of the body's shape, so its leaving needs no rebuild.
        if (!i_C.IsTrigger()) rb->m_ShapeDirty = true;
        i_C.m_Body = nullptr;
    }
    i_C.m_World = nullptr;
    m_Colliders.erase(std::find(m_Colliders.begin(), m_Colliders.end(), &i_C));
    m_Dirty = true;

    // Exits go out now, while the collider is still alive.
    std::vector<Pair> gone;
    for (auto it = m_Pairs.begin(); it != m_Pairs.end();) {
        if (it->A == &i_C || it->B == &i_C) {
            Collider* other = it->A == &i_C ? it->B : it->A;
            // A body may be asleep on top of this collider and would otherwise stay hanging where
            // it was.
            if (other->m_Body && !it->Trigger) other->m_Body->WakeUp();
            // Only a pair whose enter was delivered owes an exit.
            if (it->Reported) gone.push_back(*it);
            it = m_Pairs.erase(it);
        } else {
            ++it;
        }
    }
    // The reports wait until the collider is off all lists, so a hook that changes the world meets
    // a consistent state. The copies in gone are needed because such a hook may alter m_Pairs.
    if (!i_SendExits) return;
    for (const Pair& p : gone)
        Deliver(Report{eReport::Exit, p.Trigger, Ref<Collider>(p.A), Ref<Collider>(p.B), 0, 0});
}

void PhysicsWorld::Register(Joint& i_J) {
    i_J.m_World = this;
    m_Joints.push_back(&i_J);
    // Marks the world dirty so that Sync tries to build the constraint; while a body is missing,
    // later dirty Syncs try again.
    m_Dirty = true;
}

void PhysicsWorld::Unregister(Joint& i_J) {
    if (i_J.m_Constraint) {
        // The constraint must leave the world before reset destroys it, or the solver would keep a
        // dangling pointer.
        m_DynamicsWorld->removeConstraint(i_J.m_Constraint.get());
        i_J.m_Constraint.reset();
    }
    i_J.m_World = nullptr;
    m_Joints.erase(std::find(m_Joints.begin(), m_Joints.end(), &i_J));
}

// Removes the constraints that touch the body at either end. The joints stay in m_Joints, so Sync
// can build them again once both bodies are back.
void PhysicsWorld::DropJointsOf(const Rigidbody& i_Body) {
    const btRigidBody* b = i_Body.m_Body.get();
    for (Joint* j : m_Joints) {
        if (!j->m_Constraint) continue;
        if (&j->m_Constraint->getRigidBodyA() == b || &j->m_Constraint->getRigidBodyB() == b) {
            // Both ends are woken because a body that slept while the joint held it must start to
            // move without it.
            j->m_Constraint->getRigidBodyA().activate(true);
            j->m_Constraint->getRigidBodyB().activate(true);
            m_DynamicsWorld->removeConstraint(j->m_Constraint.get());
            j->m_Constraint.reset();
            m_Dirty = true;
        }
    }
}

// ----- building -------------------------------------------------------------------------------

void PhysicsWorld::Sync() {
    if (!m_Dirty) return;
    // Cleared before the work starts, so a request raised during the work survives until the next
    // Sync.
    m_Dirty = false;
    // Bullet's broadphase numbers its proxies on and keeps its tree's shape, and the order of its
    // contact pairs (so the solver's) follows both: an emptied world starts its history again, so
    // the same objects added in the same order (a level loaded again) move the same way.
    if (m_DynamicsWorld->getNumCollisionObjects() == 0) {
        m_Bullet->Broadphase.resetPool(&m_Bullet->Dispatcher);
        m_Bullet->Solver.reset();
    }
    // The order of the three loops matters: placing a collider can mark its body's shape dirty,
    // and a joint can be built only once its bodies are in Bullet's world.
    for (std::size_t i = 0; i < m_Colliders.size(); ++i)
        if (m_Colliders[i]->m_Dirty) PlaceCollider(*m_Colliders[i]);
    for (Rigidbody* rb : m_Bodies)
        if (rb->m_ShapeDirty) rb->RebuildShape();
    for (Joint* j : m_Joints)
        if (!j->m_Constraint) BuildJoint(*j);
    if (m_OrderDirty) {
        m_OrderDirty = false;
        // Depth counts all ancestors, with or without a body: a root object gets 0, its grandchild
        // 2.
        for (Rigidbody* rb : m_Bodies) {
            int d = 0;
            for (GameObject* p = rb->GetGameObject().Parent(); p; p = p->Parent()) ++d;
            rb->m_Depth = d;
        }
        // Parents come before children so that WriteBack sets a parent's world pose first; the
        // other way round, the parent's write would drag along a child already placed. Equal
        // depths fall back to creation order.
        std::stable_sort(m_Bodies.begin(), m_Bodies.end(), [](const Rigidbody* a, const Rigidbody* b) {
            return a->m_Depth != b->m_Depth ? a->m_Depth < b->m_Depth
                                            : a->CreationIndex() < b->CreationIndex();
        });
    }
}

// Chooses between the two forms a collider can take: a part of its body's shape, or a Bullet
// object of its own for static colliders and all triggers.
void PhysicsWorld::PlaceCollider(Collider& i_C) {
    i_C.m_Dirty = false;
    Rigidbody* rb = i_C.GetGameObject().GetComponent<Rigidbody>();
    // A Rigidbody that is not registered here counts as absent, so its colliders become static.
    if (rb && rb->m_World != this) rb = nullptr;
    // The body it is leaving must rebuild, or that body would keep a copy of this shape.
    if (i_C.m_Body && i_C.m_Body != rb) i_C.m_Body->m_ShapeDirty = true;
    if (rb && !i_C.IsTrigger()) {
        // Part of the body's shape.
        if (i_C.m_InBulletWorld) {
            m_DynamicsWorld->removeCollisionObject(i_C.m_Object.get());
            i_C.m_InBulletWorld = false;
        }
        i_C.m_Body = rb;
        rb->m_ShapeDirty = true;
        return;
    }
    // A trigger keeps its own object even on a body, because Bullet's no-response flag applies to
    // a whole object and not to one child of a compound.
    i_C.m_Body = rb;
    PlaceOwnObject(i_C);
}

// Builds or rebuilds the collider's own object. It also serves as the way to apply a new scale,
// since the scale is baked into the shape.
void PhysicsWorld::PlaceOwnObject(Collider& i_C) {
    // The object leaves the world before its shape is replaced, so Bullet drops the pairs and
    // cached contacts made with the old shape.
    if (i_C.m_InBulletWorld) {
        m_DynamicsWorld->removeCollisionObject(i_C.m_Object.get());
        i_C.m_InBulletWorld = false;
    }
    Transform& t = i_C.GetTransform();
    Vector3 scale = t.LossyScale();
    i_C.m_Shape = i_C.CreateShape(scale);
    if (!i_C.m_Object) i_C.m_Object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *i_C.m_Object;
    o.setCollisionShape(i_C.m_Shape.get());
    o.setUserIndex(k_ColliderObject);
    o.setUserPointer(&i_C);
    int flags = i_C.m_Body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (i_C.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    Vector3 pos = t.Position();
    Quaternion rot = t.Rotation();
    // A riding trigger starts from the body's pose in Bullet, the same source PushTransforms uses
    // to keep it there.
    if (i_C.m_Body) {
        const btTransform& bt = i_C.m_Body->m_Body->getWorldTransform();
        pos = FromBt(bt.getOrigin());
        rot = FromBt(bt.getRotation());
    }
    // The centre is scaled, then rotated, then added: an unrotated object at (10, 0, 0) with scale
    // 2 and centre (0, 1, 0) puts the shape at (10, 2, 0).
    o.setWorldTransform(ToBt(pos + rot * (i_C.m_Center * scale), rot));
    // Remembering the version and scale stops the next PushTransforms from taking this placement
    // for a move.
    i_C.m_SeenVersion = t.Version();
    i_C.m_SeenScale = scale;
    // Static objects leave the static group out of their mask, so Bullet rejects pairs of them
    // before our filter looks at their tags.
    int group = i_C.m_Body ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter;
    int mask = i_C.m_Body ? btBroadphaseProxy::AllFilter
                          : (btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    // The pose must be set by now, because Bullet computes the object's bounding box as it is
    // added.
    m_DynamicsWorld->addCollisionObject(&o, group, mask);
    // Static objects rest so that Bullet skips them until something active comes near.
    o.forceActivationState(i_C.m_Body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    i_C.m_InBulletWorld = true;
}

// Builds the constraint if both ends are ready; otherwise it returns with the joint not live, and
// a later dirty Sync tries again.
void PhysicsWorld::BuildJoint(Joint& i_J) {
    Rigidbody* a = i_J.GetGameObject().GetComponent<Rigidbody>();
    if (!a || a->m_World != this || !a->m_InBulletWorld) return;
    Rigidbody* b = i_J.m_ConnectedBody.Get();
    if (i_J.m_ConnectedBody.WasSet() && !b) return; // its body is gone: the joint stays broken
    if (b && (b->m_World != this || !b->m_InBulletWorld || b == a)) return;

    const btTransform& ta = a->m_Body->getWorldTransform();
    // A Bullet body has no scale, so the anchor is scaled here: (0, 1, 0) on an object of scale 2
    // gives a pivot at (0, 2, 0).
    Vector3 pivotA = i_J.m_Anchor * a->GetTransform().LossyScale();
    if (i_J.m_AutoConfigure && !i_J.m_ConnectedAnchorSet) {
        btVector3 world = ta * ToBt(pivotA);
        if (b) {
            Vector3 local = FromBt(b->m_Body->getWorldTransform().inverse() * world);
            // Divided by the scale because pivotB multiplies it back: a point at (0, 3, 0) in a
            // body of scale 1.5 is stored as (0, 2, 0).
            i_J.m_ConnectedAnchor = local / b->GetTransform().LossyScale();
        } else {
            i_J.m_ConnectedAnchor = FromBt(world);
        }
        // Computed once, so a joint rebuilt later pulls the bodies back to their first arrangement
        // and does not adopt wherever they have drifted.
        i_J.m_ConnectedAnchorSet = true;
    }
    Vector3 pivotB = b ? i_J.m_ConnectedAnchor * b->GetTransform().LossyScale() : i_J.m_ConnectedAnchor;
    i_J.m_Constraint = i_J.CreateConstraint(*a->m_Body, b ? b->m_Body.get() : nullptr, pivotA, pivotB);
    // Bullet's second argument asks whether to disable collisions between the linked bodies, hence
    // the negation.
    if (i_J.m_Constraint) m_DynamicsWorld->addConstraint(i_J.m_Constraint.get(), !i_J.m_EnableCollision);
}

// ----- stepping -------------------------------------------------------------------------------

void PhysicsWorld::PushTransforms(bool i_ApplyMoves) {
    for (Rigidbody* rb : m_Bodies) {
        Transform& t = rb->GetTransform();
        btRigidBody& body = *rb->m_Body;
        if (t.Version() != rb->m_SeenVersion) {
            rb->m_SeenVersion = t.Version();
            Vector3 scale = t.LossyScale();
            if (scale != rb->m_SeenScale) {
                rb->m_SeenScale = scale;
                rb->m_ShapeDirty = true;
                // Riding triggers have shapes of their own, which rebuilding the body's shape does
                // not touch, so they are marked separately.
                for (Collider* c : m_Colliders)
                    if (c->m_Body == rb && c->IsTrigger()) c->m_Dirty = true;
                m_Dirty = true;
            }
            btTransform pose = ToBt(t.Position(), t.Rotation());
            body.setWorldTransform(pose);
            // A kinematic body sweeps to where its transform went; a dynamic one is placed there.
            if (!rb->m_IsKinematic) {
                body.setInterpolationWorldTransform(pose);
                body.activate(true);
            }
            // Bullet refreshes the boxes of active objects during a step, so a body moved by hand
            // needs its box updated here for sleeping bodies and for rays.
            if (rb->m_InBulletWorld) m_DynamicsWorld->updateSingleAabb(&body);
        }
        // Targets are applied after the transform, so they win when both changed; with just one
        // target set, the other half of the pose stays as it is.
        if (i_ApplyMoves && (rb->m_HasMove || rb->m_HasRotate)) {
            btTransform pose = body.getWorldTransform();
            if (rb->m_HasMove) pose.setOrigin(ToBt(rb->m_MoveTarget));
            if (rb->m_HasRotate) pose.setRotation(ToBt(rb->m_RotateTarget));
            rb->m_HasMove = rb->m_HasRotate = false;
            body.setWorldTransform(pose);
            if (!rb->m_IsKinematic) {
                body.setInterpolationWorldTransform(pose);
                body.activate(true);
            }
            // Tells WriteBack that a kinematic body's transform has to follow this target. A move
            // that came from the transform needs no writing back.
            rb->m_MovedThisStep = true;
        }
    }
    for (Collider* c : m_Colliders) {
        if (!c->m_InBulletWorld) continue;
        Transform& t = c->GetTransform();
        if (c->m_Body) {
            // A trigger riding on a body follows the body.
            const btTransform& bt = c->m_Body->m_Body->getWorldTransform();
            // The remembered scale is enough here, because a scale change marks the trigger dirty
            // and Sync places it anew.
            btTransform pose(bt.getRotation(), bt * ToBt(c->m_Center * c->m_SeenScale));
            c->m_Object->setWorldTransform(pose);
            continue;
        }
        if (t.Version() == c->m_SeenVersion) continue;
        c->m_SeenVersion = t.Version();
        Vector3 scale = t.LossyScale();
        if (scale != c->m_SeenScale) {
            // A new scale needs a new shape, so the object is rebuilt in full, which also records
            // the new version and scale.
            PlaceOwnObject(*c);
            continue;
        }
        Quaternion rot = t.Rotation();
        c->m_Object->setWorldTransform(ToBt(t.Position() + rot * (c->m_Center * scale), rot));
        m_DynamicsWorld->updateSingleAabb(c->m_Object.get());
    }
}

void PhysicsWorld::OnPhysicsStep(float i_Dt) {
    // A step of no length does nothing, and pending move targets stay for the next real one.
    if (i_Dt <= 0) return;
    m_LastDt = i_Dt;
    // Pushing comes before Sync because a changed scale marks shapes dirty, and they must be
    // rebuilt before Bullet steps.
    PushTransforms(true);
    Sync();
    for (Rigidbody* rb : m_Bodies) {
        if (rb->m_DampingDt != i_Dt) rb->ApplyDamping(i_Dt);
        // Saved before the solver changes it: enter reports give the speeds at which the bodies
        // came together.
        rb->m_StepStartVelocity = FromBt(rb->m_Body->getLinearVelocity());
    }
    // One substep of exactly i_Dt: maxSubSteps 0 turns off Bullet's own accumulator.
    // Where each body starts the step, for drawing it between this step and the next.
    m_StepStart.clear();
    // Entries match m_Bodies by index, so they are taken after Sync has sorted the list, and
    // RecordPoses reads them before any contact hook can change it.
    for (Rigidbody* rb : m_Bodies)
        m_StepStart.push_back({rb->GetTransform().Position(), rb->GetTransform().Rotation()});
    m_DynamicsWorld->stepSimulation(i_Dt, 0, i_Dt);
    // Transforms are written before the contacts are scanned, so hooks see the poses of the
    // finished step.
    WriteBack();
    RecordPoses();
    ScanContacts();
}

void PhysicsWorld::RecordPoses() {
    Engine* engine = Engine::Current();
    if (!engine) return;
    RenderPoses& poses = engine->Poses();
    poses.BeginStep();
    for (std::size_t i = 0; i < m_Bodies.size() && i < m_StepStart.size(); ++i) {
        const Transform& t = m_Bodies[i]->GetTransform();
        const auto& [from, rotation] = m_StepStart[i];
        // Bodies that ended the step where they began are left out.
        if (from != t.Position() || rotation != t.Rotation()) poses.Record(t, from, rotation);
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* rb : m_Bodies) {
        if (!rb->m_InBulletWorld) continue;
        const btRigidBody& body = *rb->m_Body;
        // A sleeping body is skipped, so its transform's version does not change. A kinematic body
        // normally gets its pose from the transform, so it is written back only after a move
        // target.
        bool moved = rb->m_IsKinematic ? rb->m_MovedThisStep : body.isActive();
        rb->m_MovedThisStep = false;
        if (!moved) continue;
        const btTransform& pose = body.getWorldTransform();
        rb->GetTransform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    }
    // A parent's write moves its children's world values too; only after all writes are they ours.
    for (Rigidbody* rb : m_Bodies) rb->m_SeenVersion = rb->GetTransform().Version();
}

namespace {

// Maps a Bullet object and child index to the collider behind it. The index names a child only in
// a compound shape; with a plain shape the body's collider is number 0. Returns null for an
// untagged object or an emptied slot.
Collider* Resolve(const btCollisionObject* i_O, int i_Child) {
    if (i_O->getUserIndex() == k_ColliderObject) return static_cast<Collider*>(i_O->getUserPointer());
    if (i_O->getUserIndex() == k_BodyObject) {
        auto* rb = static_cast<const Rigidbody*>(i_O->getUserPointer());
        return rb->BulletBody().getCollisionShape()->isCompound() ? rb->ColliderAt(i_Child)
                                                                  : rb->ColliderAt(0);
    }
    return nullptr;
}

} // namespace

// Collects the touching pairs, sorts them, merges them with the last step's list to find what
// began and ended, then delivers the reports.
void PhysicsWorld::ScanContacts() {
    m_Scan.clear();
    m_Contacts.clear();
    btDispatcher& d = *m_DynamicsWorld->getDispatcher();
    const int n = d.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        // Bullet keeps a manifold while two bounding boxes overlap, so one without points means
        // the objects are near but not touching.
        if (count == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        // Solids count as touching across a small gap, triggers only at contact or overlap: a
        // distance of 0.003 counts for two solids but not for a trigger.
        const float limit = trigger ? 0.f : k_TouchDistance;
        Pair* last = nullptr;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& cp = m->getContactPoint(j);
            if (cp.getDistance() > limit) continue;
            Collider* a = Resolve(o0, cp.m_index0);
            Collider* b = Resolve(o1, cp.m_index1);
            if (!a || !b || a == b) continue;
            // A is made the collider created first, so a pair has the same keys whichever way
            // round Bullet lists it.
            bool flip = a->CreationIndex() > b->CreationIndex();
            if (flip) std::swap(a, b);
            // One manifold between compound bodies can cover several collider pairs, so a new
            // entry starts whenever the pair changes from one point to the next.
            if (!last || last->A != a || last->B != b) {
                m_Scan.push_back(Pair{a, b, a->CreationIndex(), b->CreationIndex(), trigger, false,
                                      static_cast<std::uint32_t>(m_Contacts.size()), 0});
                // The pointer holds until the next push_back, which may move the array; it is
                // taken afresh right after each one.
                last = &m_Scan.back();
            }
            if (!trigger) {
                // Normals point from the other collider towards A.
                Vector3 normal = FromBt(cp.m_normalWorldOnB);
                // Bullet's normal points from the second object to the first; after a swap A is on
                // the second, so the sign turns.
                if (flip) normal = -normal;
                Vector3 point = FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
                m_Contacts.push_back(PooledContact{point, normal, cp.getDistance()});
                ++last->ContactCount;
            }
        }
    }
    std::sort(m_Scan.begin(), m_Scan.end(), PairLess);
    // Separate runs of points can name the same pair. Sorting puts them side by side, and one is
    // kept so that the pair is reported once.
    m_Scan.erase(std::unique(m_Scan.begin(), m_Scan.end(), SamePair), m_Scan.end());

    // Compare with the last step's pairs.
    m_Reports.clear();
    m_Next.clear();
    std::size_t enters = 0;
    std::size_t i = 0, j = 0;
    // Both lists are sorted, so one walk finds the differences. With (1,2) and (1,3) before and
    // (1,3) and (2,4) now, (1,2) exits, (1,3) carries its Reported flag over and (2,4) is new.
    while (i < m_Pairs.size() || j < m_Scan.size()) {
        if (j == m_Scan.size() || (i < m_Pairs.size() && PairLess(m_Pairs[i], m_Scan[j]))) {
            const Pair& p = m_Pairs[i++];
            if (p.Reported) m_Reports.push_back(Report{eReport::Exit, p.Trigger, p.A, p.B, 0, 0});
        } else if (i == m_Pairs.size() || PairLess(m_Scan[j], m_Pairs[i])) {
            Pair p = m_Scan[j++];
            p.Reported = false;
            m_Next.push_back(p);
            ++enters;
        } else {
            Pair p = m_Scan[j++];
            p.Reported = m_Pairs[i++].Reported;
            m_Next.push_back(p);
        }
    }
    // Reports are queued as exits, then enters, then trigger stays. A step without new pairs skips
    // this walk.
    if (enters)
        for (const Pair& p : m_Next)
            if (!p.Reported)
                m_Reports.push_back(
                    Report{eReport::Enter, p.Trigger, p.A, p.B, p.ContactOffset, p.ContactCount});
    // A new pair is not yet Reported at this point, so its first stay comes a step after its
    // enter.
    for (const Pair& p : m_Next)
        if (p.Reported && p.Trigger) m_Reports.push_back(Report{eReport::Stay, true, p.A, p.B, 0, 0});
    // Swapped before delivery because Deliver looks pairs up in m_Pairs; the old list's memory is
    // reused next step.
    m_Pairs.swap(m_Next);

    // Hooks may add, remove or step nothing else meanwhile; each report checks that its pair still stands.
    std::vector<Report> reports;
    // Delivery walks a local list, so nothing a hook does to m_Reports can disturb the loop.
    reports.swap(m_Reports);
    for (const Report& r : reports) Deliver(r);
    reports.clear();
    if (m_Reports.empty()) m_Reports.swap(reports); // keep the capacity
}

// Binary search, which relies on m_Pairs staying sorted; erasing entries keeps it so. The pointer
// holds only until the list changes.
PhysicsWorld::Pair* PhysicsWorld::FindPair(std::uint64_t i_KA, std::uint64_t i_KB) {
    Pair key{};
    key.KA = i_KA;
    key.KB = i_KB;
    auto it = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), key, PairLess);
    return (it != m_Pairs.end() && SamePair(*it, key)) ? &*it : nullptr;
}

void PhysicsWorld::Deliver(const Report& i_R) {
    Collider* a = i_R.A.Get();
    Collider* b = i_R.B.Get();
    if (!a || !b) return;
    // An exit skips these checks: its pair is already off the list, and Unregister sends exits for
    // a collider that has left the world.
    if (i_R.Kind != eReport::Exit) {
        if (!a->InWorld() || !b->InWorld()) return;
        Pair* p = FindPair(a->CreationIndex(), b->CreationIndex());
        // An earlier hook in the same batch may have removed the pair, and its report is then
        // dropped.
        if (!p) return;
        // Set before the hooks run, so a collider disabled inside its own enter hook still gets
        // its exit from Unregister. It also means p is not used after a hook could have moved the
        // list.
        if (i_R.Kind == eReport::Enter) p->Reported = true;
        if (!p->Reported) return;
    }
    DeliverTo(i_R.Kind, i_R.Trigger, *a, *b, i_R.ContactOffset, i_R.ContactCount, false);
    // The first side's hooks may have destroyed the other.
    a = i_R.A.Get();
    b = i_R.B.Get();
    if (!a || !b) return;
    if (i_R.Kind != eReport::Exit && (!a->InWorld() || !b->InWorld())) return;
    DeliverTo(i_R.Kind, i_R.Trigger, *b, *a, i_R.ContactOffset, i_R.ContactCount, true);
}

// Calls the matching hook on the receiver's components. i_Flip is true for the pair's second side,
// so that contact normals point towards whichever collider receives them.
void PhysicsWorld::DeliverTo(eReport i_Kind, bool i_Trigger, Collider& i_Receiver, Collider& i_Other,
                             std::uint32_t i_Offset, std::uint32_t i_Count, bool i_Flip) {
    Ref<Collider> other(&i_Other);
    GameObject& obj = i_Receiver.GetGameObject();
    Collision col;
    if (!i_Trigger) {
        col.Other = &i_Other;
        col.OtherBody = i_Other.AttachedRigidbody();
        Rigidbody* self = i_Receiver.AttachedRigidbody();
        // On enter, the speeds the bodies came in with; on exit, the speeds they leave with.
        auto speed = [&](const Rigidbody* i_B) {
            // No body means a static collider, which counts as standing still.
            return !i_B ? Vector3(0) : i_Kind == eReport::Enter ? i_B->m_StepStartVelocity : i_B->Velocity();
        };
        Vector3 vo = speed(col.OtherBody);
        Vector3 vs = speed(self);
        // A receiver falling at (0, -5, 0) onto a static floor gets 0 - (-5), so (0, 5, 0): the
        // floor coming up at it.
        col.RelativeVelocity = vo - vs;
        // Offset and count select this pair's run in the shared pool; the bounds test skips the
        // copy if the run does not fit the pool's present size.
        if (i_Kind == eReport::Enter && i_Offset + i_Count <= m_Contacts.size()) {
            col.Contacts.reserve(i_Count);
            for (std::uint32_t k = 0; k < i_Count; ++k) {
                const PooledContact& pc = m_Contacts[i_Offset + k];
                col.Contacts.push_back(
                    ContactPoint{pc.Point, i_Flip ? -pc.Normal : pc.Normal, pc.Separation});
            }
        }
    }
    // Index walk: a hook may add components to this object.
    for (std::size_t k = 0; k < obj.Components().size(); ++k) {
        Component* c = obj.Components()[k].get();
        if (!c->Enabled() || c->IsDestroyRequested() || !c->IsAlive() || !c->HasAwoken()) continue;
        // A hook of an earlier component may have destroyed the other collider, and i_Other and
        // col would then refer to a dead object.
        if (!other) return;
        switch (i_Kind) {
            case eReport::Enter:
                if (i_Trigger)
                    HookGuard::Run("OnTriggerEnter", c, [&] { c->OnTriggerEnter(i_Other); });
                else
                    HookGuard::Run("OnCollisionEnter", c, [&] { c->OnCollisionEnter(col); });
                break;
            case eReport::Stay:
                // Solid contacts have no stay hook, and ScanContacts queues stays for triggers
                // alone.
                if (i_Trigger) HookGuard::Run("OnTriggerStay", c, [&] { c->OnTriggerStay(i_Other); });
                break;
            case eReport::Exit:
                if (i_Trigger)
                    HookGuard::Run("OnTriggerExit", c, [&] { c->OnTriggerExit(i_Other); });
                else
                    HookGuard::Run("OnCollisionExit", c, [&] { c->OnCollisionExit(col); });
                break;
        }
    }
}

// ----- queries --------------------------------------------------------------------------------

namespace {

struct ClosestHit : btCollisionWorld::ClosestRayResultCallback {
    ClosestHit(const btVector3& i_From, const btVector3& i_To, bool i_Triggers)
        : ClosestRayResultCallback(i_From, i_To), Triggers(i_Triggers) {}
    // Replaces Bullet's group and mask test, so a ray can hit any layer. Triggers are recognised
    // by their no-response flag, and bodies with an empty shape are passed over.
    bool needsCollision(btBroadphaseProxy* i_Proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(i_Proxy->m_clientObject);
        if (!Triggers && !o->hasContactResponse()) return false;
        if (o->getUserIndex() == k_BodyObject && static_cast<const Rigidbody*>(o->getUserPointer())
                                                         ->BulletBody()
                                                         .getCollisionShape()
                                                         ->getShapeType() == EMPTY_SHAPE_PROXYTYPE)
            return false;
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& i_R, bool i_Normal) override {
        // For a compound Bullet puts the child's index in m_triangleIndex; a plain shape may give
        // no shape info, hence 0. Results arrive only when nearer than the best so far, so Child
        // ends up belonging to the closest hit.
        Child = i_R.m_localShapeInfo ? i_R.m_localShapeInfo->m_triangleIndex : 0;
        return ClosestRayResultCallback::addSingleResult(i_R, i_Normal);
    }
    bool Triggers;
    int Child = 0;
};

} // namespace

// Finds the nearest collider along the ray, bringing Bullet up to date with the transforms first.
// The direction need not be of unit length. o_Hit is left untouched when the result is false.
bool PhysicsWorld::Raycast(const Vector3& i_Origin, const Vector3& i_Direction, float i_MaxDistance,
                           RaycastHit& o_Hit, bool i_IncludeTriggers) {
    float len = glm::length(i_Direction);
    // Written as a negated comparison so that a NaN distance is refused too.
    if (len < 1e-8f || !(i_MaxDistance > 0)) return false;
    PushTransforms(false);
    Sync();
    // The cap keeps the end point finite when a caller passes infinity.
    float dist = std::min(i_MaxDistance, 1e6f);
    Vector3 dir = i_Direction / len;
    btVector3 from = ToBt(i_Origin), to = ToBt(i_Origin + dir * dist);
    ClosestHit cb(from, to, i_IncludeTriggers);
    m_DynamicsWorld->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    Collider* c = Resolve(cb.m_collisionObject, cb.Child);
    if (!c) return false;
    o_Hit.HitCollider = c;
    o_Hit.Body = c->AttachedRigidbody();
    o_Hit.Point = FromBt(cb.m_hitPointWorld);
    o_Hit.Normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
    // The fraction runs along the capped ray: 0.25 of a ray of 8 is a distance of 2.
    o_Hit.Distance = cb.m_closestHitFraction * dist;
    return true;
}

GameObject& Collision::GetGameObject() const { return Other->GetGameObject(); }

} // namespace th
