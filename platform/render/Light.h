#pragma once
// A directional light (the sun): it shines along its object's forward (+Z) direction.
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace th {

class Light : public Component {
public:
    th::Color Color = th::Color::White();
    float Intensity = 1;
    /// Light that reaches every surface regardless of direction, as a share of Color.
    float Ambient = 0.35f;
    /// Tints of that ambient light from above and from below: surfaces facing up take the sky's,
    /// facing down the ground's, so shade reads as tinted rather than grey.
    th::Color SkyColor{0.85f, 0.9f, 1.f, 1.f};
    th::Color GroundColor{0.6f, 0.56f, 0.5f, 1.f};

    /// World direction the light travels in (unit length).
    Vector3 Direction() const { return GetGameObject().GetTransform().Forward(); }

    static void Reflect(Reflector<Light>& r) {
        r.Field("Color", &Light::Color)
            .Field("Intensity", &Light::Intensity)
            .Field("Ambient", &Light::Ambient)
            .Field("SkyColor", &Light::SkyColor)
            .Field("GroundColor", &Light::GroundColor);
    }
};

} // namespace th
