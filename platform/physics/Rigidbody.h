#pragma once
// A simulated body. Its pose is written to the object's transform after each physics step; a
// transform moved by game code is pushed to the body before the next step (a teleport for a
// dynamic body, a move with derived velocity for a kinematic one). The centre of mass is the
// object's origin. Units: kilograms, metres, seconds, radians for angular values. Main thread only.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RigidbodyConstraints.h"

class btRigidBody;
class btCollisionShape;
class btVector3;

namespace th {

class Collider;
class PhysicsWorld;
template <class T> class Reflector;

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return m_Mass; }
    void SetMass(float i_Kilograms);
    /// A kinematic body is moved by MovePosition/MoveRotation or its transform, never by forces.
    bool IsKinematic() const { return m_IsKinematic; }
    void SetKinematic(bool i_Kinematic);
    bool UseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool i_Use);
    /// Linear damping per second: velocity shrinks by 1 / (1 + drag * dt) each step.
    float Drag() const { return m_Drag; }
    void SetDrag(float i_Drag);
    float AngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float i_Drag);
    eRigidbodyConstraints Constraints() const { return m_Constraints; }
    void SetConstraints(eRigidbodyConstraints i_Constraints);

    /// World velocity in metres per second. Setting wakes the body; ignored while kinematic.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& i_Velocity);
    /// World angular velocity in radians per second.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& i_Velocity);

    /// Force and Acceleration act during the next physics step; Impulse and VelocityChange change
    /// the velocity at once. No effect on a kinematic body.
    void AddForce(const Vector3& i_Force, eForceMode i_Mode = eForceMode::Force);
    void AddForceAtPosition(const Vector3& i_Force, const Vector3& i_WorldPoint,
                            eForceMode i_Mode = eForceMode::Force);
    /// Torque in world axes; Impulse gives a spin impulse.
    void AddTorque(const Vector3& i_Torque, eForceMode i_Mode = eForceMode::Force);
    /// Pushes away from i_Centre: direction from (i_Centre - up * i_UpwardsModifier) to the centre of
    /// mass, size i_Force * (1 - distance / i_Radius) with the distance from i_Centre; nothing beyond
    /// the radius; a radius of 0 reaches everywhere at full size.
    void AddExplosionForce(float i_Force, const Vector3& i_Centre, float i_Radius,
                           float i_UpwardsModifier = 0, eForceMode i_Mode = eForceMode::Force);

    /// Moves the body to a world pose during the next step: a kinematic body sweeps there (dragging
    /// what hangs on it or touches it); a dynamic body is placed there.
    void MovePosition(const Vector3& i_Position);
    void MoveRotation(const Quaternion& i_Rotation);
    /// Places the body at its object's transform now (a teleport) rather than before the next
    /// physics step, so that forces added in the same frame act from there.
    void SyncToTransform();
    /// The body's current world pose.
    Vector3 Position() const;
    Quaternion Rotation() const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    /// The collision layer of its first solid collider (0 without one), as of its last shape build.
    int Layer() const { return m_Layer; }

    /// The Bullet body; exists for the component's whole life. For diagnostics and benchmarks.
    btRigidBody& BulletBody() const { return *m_Body; }
    bool InWorld() const { return m_World != nullptr; }
    /// The collider behind Bullet child shape i_Child, or nullptr (internal to the physics library).
    Collider* ColliderAt(int i_Child) const {
        return i_Child >= 0 && i_Child < static_cast<int>(m_ChildColliders.size()) ? m_ChildColliders[i_Child]
                                                                                   : nullptr;
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<Rigidbody>& r);

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend class Joint;

    void PlaceAtTransform();
    /// i_Offset from the centre of mass in world axes, or nullptr for the centre itself.
    void AddForceAtOffset(const Vector3& i_Force, const btVector3* i_Offset, eForceMode i_Mode);
    void ApplyMassProps();
    void ApplyFactors();
    void ApplyDamping(float i_Dt);
    void ApplyGravity();
    void RebuildShape();

    float m_Mass = 1;
    bool m_IsKinematic = false;
    bool m_UseGravity = true;
    float m_Drag = 0;
    float m_AngularDrag = 0.05f;
    eRigidbodyConstraints m_Constraints = eRigidbodyConstraints::None;

    std::unique_ptr<btRigidBody> m_Body;
    std::vector<std::unique_ptr<btCollisionShape>> m_Shapes; // children, then the compound if any
    std::vector<Collider*> m_ChildColliders;                 // Bullet child index -> collider
    PhysicsWorld* m_World = nullptr;
    bool m_InBulletWorld = false;
    bool m_ShapeDirty = true;
    bool m_HasMove = false;
    bool m_HasRotate = false;
    bool m_MovedThisStep = false;
    Vector3 m_MoveTarget{0};
    Quaternion m_RotateTarget{1, 0, 0, 0};
    unsigned m_SeenVersion = ~0u;
    Vector3 m_SeenScale{1, 1, 1};
    float m_DampingDt = -1;
    Vector3 m_StepStartVelocity{0}; // for the impact speed of collision reports
    int m_Depth = 0;
    int m_Layer = 0;
};

} // namespace th
