/*
 * Builds a Bullet capsule from radius, full height and axis, with the object's scale already
 * multiplied in; each setter stores its value before reporting the change through ShapeChanged.
 */
#include "platform/physics/CapsuleCollider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

namespace th {

void CapsuleCollider::SetRadius(float i_Radius) {
    m_Radius = i_Radius;
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float i_Height) {
    m_Height = i_Height;
    ShapeChanged();
}
void CapsuleCollider::SetDirection(eDirection i_Direction) {
    m_Direction = i_Direction;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& i_Scale) const {
    Vector3 s = glm::abs(i_Scale);
    int axis = static_cast<int>(m_Direction);
    float along = s[axis];
    // The section must stay round, so the larger cross scale wins: along Y with scale (1, 2, 3),
    // radius 0.5 becomes 1.5.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::max(std::abs(m_Radius) * across, 1e-4f);
    // Bullet's height is the straight part between the caps.
    float straight = std::max(std::abs(m_Height) * along - 2.f * r, 0.f);
    switch (m_Direction) {
        case eDirection::X: return std::make_unique<btCapsuleShapeX>(r, straight);
        case eDirection::Z: return std::make_unique<btCapsuleShapeZ>(r, straight);
        default: return std::make_unique<btCapsuleShape>(r, straight);
    }
}

} // namespace th
