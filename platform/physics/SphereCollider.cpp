/*
 * Turns a radius and the object's scale into a Bullet sphere.
 */
#include "platform/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace th {

void SphereCollider::SetRadius(float i_Radius) {
    m_Radius = i_Radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& i_Scale) const {
    Vector3 s = glm::abs(i_Scale);
    float r = std::abs(m_Radius) * std::max(s.x, std::max(s.y, s.z));
    // Mirrored scales count by size: radius 0.5 at scale (1, -3, 2) gives 1.5. The floor keeps the
    // radius above zero.
    return std::make_unique<btSphereShape>(std::max(r, 1e-4f));
}

} // namespace th
