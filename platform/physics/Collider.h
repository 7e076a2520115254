#pragma once
// Base of the collision shapes. A collider on an object with an enabled Rigidbody is part of that
// body; otherwise it is static, and moved kinematically when game code moves its transform.
// Shapes follow the object's world scale. Main thread only.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class btCollisionObject;
class btCollisionShape;

namespace th {

class PhysicsWorld;
class Rigidbody;
template <class T> class Reflector;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    /// A trigger reports overlaps (OnTrigger*) and pushes nothing.
    bool IsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool i_Trigger);
    /// Centre of the shape in the object's local space (scaled with the object).
    const Vector3& Center() const { return m_Center; }
    void SetCenter(const Vector3& i_Center);
    /// Collision layer, 0 to 31: whether two layers meet is the world's (PhysicsWorld::SetLayersCollide).
    /// A rigid body takes the layer of its first solid collider. Read when a pair first comes near,
    /// so set it before the collider is enabled.
    int Layer() const { return m_Layer; }
    void SetLayer(int i_Layer);

    /// The enabled Rigidbody this collider belongs to, or nullptr when it is static.
    Rigidbody* AttachedRigidbody() const;
    /// True while the collider takes part in the simulation (enabled, active, registered).
    bool InWorld() const { return m_World != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<Collider>& r);

protected:
    /// A fresh Bullet shape centred on the origin for the given world scale.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& i_Scale) const = 0;
    /// Call when a dimension changes.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    bool m_IsTrigger = false;
    Vector3 m_Center{0, 0, 0};
    int m_Layer = 0;

    // World state, owned by PhysicsWorld's bookkeeping.
    PhysicsWorld* m_World = nullptr;
    Rigidbody* m_Body = nullptr;                 // body we are part of (also for triggers that ride on it)
    std::unique_ptr<btCollisionObject> m_Object; // own object: static colliders and triggers
    std::unique_ptr<btCollisionShape> m_Shape;   // shape of m_Object
    bool m_InBulletWorld = false;
    bool m_Dirty = true; // placement (own object vs body) needs a rebuild
    unsigned m_SeenVersion = ~0u;
    Vector3 m_SeenScale{1, 1, 1};
};

} // namespace th
