#pragma once
// A disc of paint authored on a surface (a level's initial blood), painted when the surface wakes.
#include "platform/assets/Reflection.h"
#include "platform/core/Math.h"

namespace th {

struct PaintSplat {
    /// Centre on the surface, in the object's local X and Z (unscaled local units).
    Vector2 Center{0, 0};
    /// Radius in local units, along local X.
    float Radius = 0.5f;
    th::Color Color{0.55f, 0.02f, 0.02f, 1.f};
    /// 1 = hard edge; lower values fade the outer part of the disc.
    float Hardness = 1.f;
    /// Radius along local Z in local units; 0 means Radius. A surface stretched unevenly by its
    /// transform needs its own Z radius for a splat that is round in the world.
    float RadiusZ = 0.f;

    static void Reflect(Reflector<PaintSplat>& r) {
        r.Field("Center", &PaintSplat::Center)
            .Field("Radius", &PaintSplat::Radius)
            .Field("Color", &PaintSplat::Color)
            .Field("Hardness", &PaintSplat::Hardness)
            .Field("RadiusZ", &PaintSplat::RadiusZ);
    }
};

} // namespace th
