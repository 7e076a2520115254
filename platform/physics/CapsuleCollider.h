#pragma once
#include "platform/physics/Collider.h"

namespace th {

/// A capsule along one local axis. Height is the full length including both caps.
class CapsuleCollider : public Collider {
public:
    /// 0 = X, 1 = Y, 2 = Z.
    enum class eDirection { X = 0, Y = 1, Z = 2 };

    float Radius() const { return m_Radius; }
    void SetRadius(float i_Radius);
    float Height() const { return m_Height; }
    void SetHeight(float i_Height);
    eDirection Direction() const { return m_Direction; }
    void SetDirection(eDirection i_Direction);

    static void Reflect(Reflector<CapsuleCollider>& r);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& i_Scale) const override;

private:
    float m_Radius = 0.5f;
    float m_Height = 2.f;
    eDirection m_Direction = eDirection::Y;
};

} // namespace th
