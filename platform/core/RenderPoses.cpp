#include "platform/core/RenderPoses.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace th {

void RenderPoses::Record(const Transform& i_T, const Vector3& i_FromPosition,
                         const Quaternion& i_FromRotation) {
    Entry e;
    e.FromPosition = i_FromPosition;
    e.FromRotation = i_FromRotation;
    e.ToPosition = i_T.Position();
    e.ToRotation = i_T.Rotation();
    e.Version = i_T.Version();
    m_Entries[&i_T] = e;
}

const RenderPoses::Entry* RenderPoses::Find(const Transform& i_T) const {
    if (!m_Enabled || m_Entries.empty()) return nullptr;
    for (const Transform* t = &i_T; t; t = t->Parent()) {
        auto it = m_Entries.find(t);
        if (it == m_Entries.end()) continue;
        // Moved since the step (by game code, or the address now holds another transform).
        if (it->second.Version != t->Version()) return nullptr;
        return &it->second;
    }
    return nullptr;
}

Matrix4 RenderPoses::DeltaOf(const Entry& i_E, float i_Fraction) {
    // The step's motion is drawn a step late: at fraction f the pose is f of the way from the
    // pose before the last step to the pose after it.
    const Vector3 p = glm::mix(i_E.FromPosition, i_E.ToPosition, i_Fraction);
    const Quaternion r = glm::slerp(i_E.FromRotation, i_E.ToRotation, i_Fraction);
    const Matrix4 drawn = glm::translate(Matrix4(1.f), p) * glm::mat4_cast(r);
    const Matrix4 simulated = glm::translate(Matrix4(1.f), i_E.ToPosition) * glm::mat4_cast(i_E.ToRotation);
    return drawn * glm::inverse(simulated);
}

Matrix4 RenderPoses::LocalToWorld(const Transform& i_T) const {
    const Entry* e = Find(i_T);
    return e ? DeltaOf(*e, m_Fraction) * i_T.LocalToWorld() : i_T.LocalToWorld();
}

Vector3 RenderPoses::Position(const Transform& i_T) const {
    const Entry* e = Find(i_T);
    return e ? Vector3(DeltaOf(*e, m_Fraction) * Vector4(i_T.Position(), 1.f)) : i_T.Position();
}

} // namespace th
