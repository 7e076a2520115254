#include "platform/physics/BoxCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "platform/physics/BulletMath.h"

namespace th {

void BoxCollider::SetSize(const Vector3& i_Size) {
    m_Size = i_Size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& i_Scale) const {
    Vector3 half = glm::max(glm::abs(m_Size * i_Scale) * 0.5f, Vector3(1e-4f));
    auto s = std::make_unique<btBoxShape>(detail::ToBt(half));
    // Keep the margin inside thin boxes, or Bullet grows them.
    s->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
    return s;
}

} // namespace th
