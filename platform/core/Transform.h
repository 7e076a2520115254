#pragma once
// Position, rotation and scale of a scene object, local to its parent. World values are derived
// through the parent chain and cached until something above changes.
#include "platform/core/Math.h"

namespace th {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& i_Owner) : m_Owner(&i_Owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *m_Owner; }
    /// The parent's transform, or nullptr at a scene root.
    Transform* Parent() const;

    const Vector3& LocalPosition() const { return m_LocalPosition; }
    const Quaternion& LocalRotation() const { return m_LocalRotation; }
    const Vector3& LocalScale() const { return m_LocalScale; }
    Vector3 LocalEulerAngles() const { return EulerFromQuaternion(m_LocalRotation); }
    void SetLocalPosition(const Vector3& i_P);
    void SetLocalRotation(const Quaternion& i_R);
    void SetLocalScale(const Vector3& i_S);
    void SetLocalEulerAngles(const Vector3& i_Degrees) { SetLocalRotation(QuaternionFromEuler(i_Degrees)); }

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 EulerAngles() const { return EulerFromQuaternion(Rotation()); }
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& i_World);
    void SetRotation(const Quaternion& i_World);
    void SetEulerAngles(const Vector3& i_Degrees) { SetRotation(QuaternionFromEuler(i_Degrees)); }
    void SetPositionAndRotation(const Vector3& i_P, const Quaternion& i_R);

    Vector3 Forward() const { return Rotation() * Axis::k_Forward; }
    Vector3 Right() const { return Rotation() * Axis::k_Right; }
    Vector3 Up() const { return Rotation() * Axis::k_Up; }
    void SetForward(const Vector3& i_Dir) { SetRotation(LookRotation(i_Dir)); }

    const Matrix4& LocalToWorld() const;
    Matrix4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    Vector3 TransformPoint(const Vector3& i_Local) const;
    Vector3 InverseTransformPoint(const Vector3& i_World) const;
    Vector3 TransformDirection(const Vector3& i_Local) const { return Rotation() * i_Local; }
    Vector3 InverseTransformDirection(const Vector3& i_World) const {
        return glm::inverse(Rotation()) * i_World;
    }

    void Translate(const Vector3& i_World) { SetPosition(Position() + i_World); }
    /// Rotates by Euler degrees about the local axes.
    void Rotate(const Vector3& i_Degrees) {
        SetLocalRotation(m_LocalRotation * QuaternionFromEuler(i_Degrees));
    }
    void LookAt(const Vector3& i_Target, const Vector3& i_Up = Axis::k_Up) {
        SetRotation(LookRotation(i_Target - Position(), i_Up));
    }

    /// Bumped whenever this transform's world values may have changed; lets followers skip work.
    unsigned Version() const { return m_Version; }

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();

    GameObject* m_Owner;
    Vector3 m_LocalPosition{0, 0, 0};
    Quaternion m_LocalRotation{1, 0, 0, 0};
    Vector3 m_LocalScale{1, 1, 1};
    mutable Matrix4 m_World{1.f};
    mutable bool m_Dirty = true;
    unsigned m_Version = 0;
};

} // namespace th
