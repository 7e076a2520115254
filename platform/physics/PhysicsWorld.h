#pragma once
// The physics world: a Bullet discrete dynamics world that the engine advances once per physics
// step by exactly the fixed step (one substep, no interpolation). Created on demand by the first
// Rigidbody, Collider or Joint that is enabled. Main thread only; no user code runs while Bullet
// steps, so bodies may be added and removed from any hook.
//
// One physics step, in order:
//  1. transforms moved by game code are pushed to their bodies and colliders; pending
//     MovePosition/MoveRotation are applied; added or changed components are built;
//  2. Bullet steps once;
//  3. the simulated poses are written to the transforms (parents before children);
//  4. contact reports are delivered.
//
// Contact reports. A pair of colliders is reported when at least one of them belongs to a
// Rigidbody (dynamic or kinematic) and either one is a trigger or one of the bodies is dynamic:
// two static colliders, or a kinematic body touching a static or kinematic collider, report
// nothing. Colliders of the same Rigidbody never pair. After each step the reports go out in this
// order: all exits, then all enters, then trigger stays (every step while overlapping), each group
// sorted by the two colliders' creation order. Each report goes first to the components of the
// older collider's object, then to the other's, in component order; a component receives it when
// it is enabled (its own switch) and not being destroyed.
// A collider that leaves the world (disabled, its object deactivated or destroyed) sends its exits
// at once, during its disable hook: to the other side, and to its own object's components when they
// are not being destroyed (a deactivated object hears its exits; a destroyed one does not).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/IStateHashed.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/RaycastHit.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace th {

class Collider;
class Joint;
class Rigidbody;

class PhysicsWorld : public EngineSystem, public IStateHashed {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// Metres per second squared; (0, -9.81, 0) by default.
    Vector3 Gravity() const { return m_Gravity; }
    void SetGravity(const Vector3& i_Gravity);

    /// Whether colliders of two layers meet (collide, or report as trigger and contact); every
    /// pair of layers does by default. Applies to pairs that come near from now on.
    void SetLayersCollide(int i_A, int i_B, bool i_Collide);
    bool LayersCollide(int i_A, int i_B) const;

    /// One physics step of i_Dt seconds (the engine calls this with its fixed step).
    void OnPhysicsStep(float i_Dt) override;

    /// Closest hit along a ray; i_Direction need not be unit length. Triggers are skipped unless
    /// i_IncludeTriggers. Sees the transforms as they are now.
    bool Raycast(const Vector3& i_Origin, const Vector3& i_Direction, float i_MaxDistance, RaycastHit& o_Hit,
                 bool i_IncludeTriggers = false);

    /// Builds what was added or changed since the last step, so Bullet reflects the components.
    void Sync();

    /// The Bullet world, for diagnostics and benchmarks; do not add or remove our objects through it.
    btDiscreteDynamicsWorld& BulletWorld() { return *m_DynamicsWorld; }
    std::size_t BodyCount() const { return m_Bodies.size(); }
    std::size_t ColliderCount() const { return m_Colliders.size(); }
    std::size_t JointCount() const { return m_Joints.size(); }
    /// Collider pairs touching or overlapping after the last step.
    std::size_t ContactPairCount() const { return m_Pairs.size(); }

    /// "bodies": every body's object name, pose, velocity and angular velocity, in the order the
    /// bodies joined the world.
    std::string_view StateHashSection() const override { return "bodies"; }
    void HashState(StateHasher& io_Hasher) const override;

private:
    friend class Rigidbody;
    friend class Collider;
    friend class Joint;
    struct Bullet;
    struct Pair {
        Collider* A;
        Collider* B;
        std::uint64_t KA, KB;
        bool Trigger;
        bool Reported;
        std::uint32_t ContactOffset, ContactCount;
    };
    enum class eReport : std::uint8_t { Exit, Enter, Stay };
    struct Report {
        eReport Kind;
        bool Trigger;
        Ref<Collider> A, B;
        std::uint32_t ContactOffset, ContactCount;
    };

    void Register(Rigidbody& i_Body);
    void Unregister(Rigidbody& i_Body);
    void Register(Collider& i_Collider);
    void Unregister(Collider& i_Collider, bool i_SendExits);
    void Register(Joint& i_Joint);
    void Unregister(Joint& i_Joint);
    void MarkDirty() { m_Dirty = true; }

    void PushTransforms(bool i_ApplyMoves);
    /// Tells the engine's render poses where each body that moved in the step started it.
    void RecordPoses();
    void PlaceCollider(Collider& i_C);
    void PlaceOwnObject(Collider& i_C);
    void BuildJoint(Joint& i_J);
    void DropJointsOf(const Rigidbody& i_Body);
    void WriteBack();
    void ScanContacts();
    void Deliver(const Report& i_R);
    void DeliverTo(eReport i_Kind, bool i_Trigger, Collider& i_Receiver, Collider& i_Other,
                   std::uint32_t i_Offset, std::uint32_t i_Count, bool i_Flip);
    Pair* FindPair(std::uint64_t i_KA, std::uint64_t i_KB);
    static bool PairLess(const Pair& i_X, const Pair& i_Y);
    static bool SamePair(const Pair& i_X, const Pair& i_Y);

    std::unique_ptr<Bullet> m_Bullet;
    btDiscreteDynamicsWorld* m_DynamicsWorld = nullptr;
    Vector3 m_Gravity{0, -9.81f, 0};
    std::uint32_t m_LayerMasks[32];                          // bit j of entry i: layers i and j meet
    std::vector<Rigidbody*> m_Bodies;                        // parents before children once ordered
    std::vector<std::pair<Vector3, Quaternion>> m_StepStart; // each body's pose as the step began
    std::vector<Collider*> m_Colliders;
    std::vector<Joint*> m_Joints;
    bool m_Dirty = false;
    bool m_OrderDirty = false;
    float m_LastDt = 0.02f;

    std::vector<Pair> m_Pairs; // sorted by (KA, KB)
    std::vector<Pair> m_Scan;  // this step's pairs, scratch
    std::vector<Pair> m_Next;  // scratch
    std::vector<Report> m_Reports;
    struct PooledContact {
        Vector3 Point, Normal;
        float Separation;
    };
    std::vector<PooledContact> m_Contacts;
};

} // namespace th
