#pragma once
#include "platform/physics/Collider.h"

namespace th {

/// An axis-aligned box in the object's local space.
class BoxCollider : public Collider {
public:
    /// Full edge lengths in metres, before the object's scale.
    const Vector3& Size() const { return m_Size; }
    void SetSize(const Vector3& i_Size);

    static void Reflect(Reflector<BoxCollider>& r);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& i_Scale) const override;

private:
    Vector3 m_Size{1, 1, 1};
};

} // namespace th
