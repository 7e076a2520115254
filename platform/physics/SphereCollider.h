#pragma once
#include "platform/physics/Collider.h"

namespace th {

/// A sphere; a non-uniform scale uses its largest axis.
class SphereCollider : public Collider {
public:
    /// Metres, before the object's scale.
    float Radius() const { return m_Radius; }
    void SetRadius(float i_Radius);

    static void Reflect(Reflector<SphereCollider>& r);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& i_Scale) const override;

private:
    float m_Radius = 0.5f;
};

} // namespace th
