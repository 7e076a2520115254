#pragma once
// Base of the joints: ties the Rigidbody on this object to ConnectedBody (or to the world when
// none was set). Anchors are in the local space of each body (scaled with the object). The joint
// is live while it, its own body and its connected body are all in the world; a connected body
// that was set and then destroyed leaves the joint broken, not tied to the world. Main thread only.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class btTypedConstraint;
class btRigidBody;

namespace th {

class PhysicsWorld;
class Rigidbody;
template <class T> class Reflector;

class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    Rigidbody* ConnectedBody() const { return m_ConnectedBody.Get(); }
    void SetConnectedBody(Rigidbody* i_Body);
    /// Point of the joint in this object's local space.
    const Vector3& Anchor() const { return m_Anchor; }
    void SetAnchor(const Vector3& i_Anchor);
    /// Point of the joint in the connected body's local space (world space without one).
    const Vector3& ConnectedAnchor() const { return m_ConnectedAnchor; }
    void SetConnectedAnchor(const Vector3& i_Anchor);
    /// When set, ConnectedAnchor is computed from Anchor at the moment the joint first goes live.
    bool AutoConfigureConnectedAnchor() const { return m_AutoConfigure; }
    void SetAutoConfigureConnectedAnchor(bool i_Auto);
    /// Whether the two bodies still collide with each other.
    bool EnableCollision() const { return m_EnableCollision; }
    void SetEnableCollision(bool i_Enable);

    /// True while Bullet simulates the joint.
    bool IsLive() const { return m_Constraint != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<Joint>& r);

protected:
    /// Builds the constraint; i_B is nullptr for the world. Pivots are in each body's frame.
    virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& i_A, btRigidBody* i_B,
                                                                const Vector3& i_PivotA,
                                                                const Vector3& i_PivotB) = 0;
    void Changed();

private:
    friend class PhysicsWorld;

    Ref<Rigidbody> m_ConnectedBody;
    Vector3 m_Anchor{0, 0, 0};
    Vector3 m_ConnectedAnchor{0, 0, 0};
    bool m_AutoConfigure = true;
    bool m_EnableCollision = false;

    PhysicsWorld* m_World = nullptr;
    std::unique_ptr<btTypedConstraint> m_Constraint;
    bool m_ConnectedAnchorSet = false; // auto-configured once
};

} // namespace th
