/*
 * Derives world position, rotation and scale from local values by following the parent chain.
 * Setters store a local value and call MarkDirty, which flags the whole subtree; the next
 * LocalToWorld rebuilds the matrix and clears the flag. World setters convert into the parent's
 * space first, then go through the local setters.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

namespace th {

Transform* Transform::Parent() const {
    GameObject* p = m_Owner->Parent();
    return p ? &p->GetTransform() : nullptr;
}

void Transform::MarkDirty() {
    ++m_Version;
    if (m_Dirty) {
        // Descendants of a dirty transform are dirty already; only versions move on.
        for (std::size_t i = 0; i < m_Owner->ChildCount(); ++i) m_Owner->Child(i)->GetTransform().MarkDirty();
        return;
    }
    m_Dirty = true;
    for (std::size_t i = 0; i < m_Owner->ChildCount(); ++i) m_Owner->Child(i)->GetTransform().MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& i_P) {
    m_LocalPosition = i_P;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& i_R) {
    m_LocalRotation = glm::normalize(i_R);
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& i_S) {
    m_LocalScale = i_S;
    MarkDirty();
}

const Matrix4& Transform::LocalToWorld() const {
    if (m_Dirty) {
        // Applied right to left: scale, then rotation, then translation, so the scale does not
        // stretch the local position.
        Matrix4 local = glm::translate(Matrix4(1.f), m_LocalPosition) * glm::mat4_cast(m_LocalRotation) *
                        glm::scale(Matrix4(1.f), m_LocalScale);
        const Transform* p = Parent();
        // The parent's call cleans the parent first, so a clean transform has no dirty ancestor,
        // which MarkDirty relies on. An unrotated parent at x = 1 with scale 2 puts a child at
        // local x = 3 at world x = 1 + 2 * 3 = 7.
        m_World = p ? p->LocalToWorld() * local : local;
        m_Dirty = false;
    }
    return m_World;
}

Vector3 Transform::Position() const { return Vector3(LocalToWorld()[3]); }

Quaternion Transform::Rotation() const {
    // Not cached: the chain is walked on each call, from the quaternions alone, so scale cannot
    // distort the result.
    const Transform* p = Parent();
    return p ? glm::normalize(p->Rotation() * m_LocalRotation) : m_LocalRotation;
}

// Multiplies the scales component by component and ignores rotations, so under a rotated, unevenly
// scaled chain it differs from what the matrix does.
Vector3 Transform::LossyScale() const {
    const Transform* p = Parent();
    return p ? p->LossyScale() * m_LocalScale : m_LocalScale;
}

void Transform::SetPosition(const Vector3& i_World) {
    const Transform* p = Parent();
    // Needs an invertible parent matrix, so no zero scale above. World x = 7 under the parent at x
    // = 1 with scale 2 is stored as (7 - 1) / 2 = 3.
    SetLocalPosition(p ? Vector3(glm::inverse(p->LocalToWorld()) * Vector4(i_World, 1.f)) : i_World);
}

void Transform::SetRotation(const Quaternion& i_World) {
    const Transform* p = Parent();
    SetLocalRotation(p ? glm::inverse(p->Rotation()) * i_World : i_World);
}

void Transform::SetPositionAndRotation(const Vector3& i_P, const Quaternion& i_R) {
    SetRotation(i_R);
    SetPosition(i_P);
}

Vector3 Transform::TransformPoint(const Vector3& i_Local) const {
    return Vector3(LocalToWorld() * Vector4(i_Local, 1.f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& i_World) const {
    return Vector3(glm::inverse(LocalToWorld()) * Vector4(i_World, 1.f));
}

} // namespace th
