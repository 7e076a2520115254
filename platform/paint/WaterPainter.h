#pragma once
// Paints the floor colour back where a ray from its node meets a paintable surface: the water at
// the end of the hose. The ray starts at the node's world position and runs along Direction
// (local to the node, +Z = forward) for at most Range world units; it is tested against the plane
// of every enabled PaintSurface of the engine (no physics needed) and the nearest hit inside a
// surface's rectangle is painted. Main thread only.
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/paint/PaintSurface.h"

namespace th {

class WaterPainter : public Component {
public:
    /// When painting happens.
    enum class eUpdateKind { PerFrame, PhysicsStep };

    /// Paints only while true; left on, the painter works whenever its object is active.
    bool IsPainting = true;
    /// Ray direction in the node's local space.
    Vector3 Direction{0, 0, 1};
    /// Longest ray, world units.
    float Range = 5.f;
    /// Brush radius on the surface, world units.
    float BrushRadius = 0.3f;
    /// Brush edge: 1 hard, lower fades the outer part.
    float Hardness = 0.7f;
    /// Strokes per second of game time; each stroke blends with Opacity. 0 or less: one per update.
    float Rate = 30.f;
    float Opacity = 1.f;
    eUpdateKind UpdateKind = eUpdateKind::PerFrame;

    static void Reflect(Reflector<WaterPainter>& r) {
        r.Field("IsPainting", &WaterPainter::IsPainting)
            .Field("Direction", &WaterPainter::Direction)
            .Field("Range", &WaterPainter::Range)
            .Field("BrushRadius", &WaterPainter::BrushRadius)
            .Field("Hardness", &WaterPainter::Hardness)
            .Field("Rate", &WaterPainter::Rate)
            .Field("Opacity", &WaterPainter::Opacity)
            .Field("UpdateKind", &WaterPainter::UpdateKind);
    }

    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

    /// Result of a ray cast against the enabled surfaces.
    struct Hit {
        Ref<PaintSurface> Surface; // none when nothing was hit (or the surface is gone since)
        Vector3 Point{0, 0, 0};
        float Distance = 0;
    };
    /// The nearest surface hit by the painter's ray now (Surface null when none).
    Hit CastRay() const;
    /// Where the last update painted (Surface null when it painted nothing); read it for effects.
    const Hit& LastHit() const { return m_LastHit; }

    /// Casts and paints as if i_Seconds of game time had passed.
    void Advance(float i_Seconds);

private:
    void Idle();

    Hit m_LastHit;
    float m_Pending = 0; // strokes owed, fractional
};

template <> struct EnumNames<WaterPainter::eUpdateKind> {
    static const std::vector<std::pair<WaterPainter::eUpdateKind, const char*>>& Get() {
        static const std::vector<std::pair<WaterPainter::eUpdateKind, const char*>> k_Names{
            {WaterPainter::eUpdateKind::PerFrame, "PerFrame"},
            {WaterPainter::eUpdateKind::PhysicsStep, "PhysicsStep"}};
        return k_Names;
    }
};

} // namespace th
