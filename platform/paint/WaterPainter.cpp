/*
 * Turns elapsed time into whole strokes and paints them as a single disc where the ray meets a
 * surface. Update and FixedUpdate both lead to Advance, but UpdateKind lets just one of them
 * through. Advance casts the ray, then carries any fractional stroke to the next update in
 * m_Pending.
 */
#include "platform/paint/WaterPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/paint/PaintSurface.h"
#include "platform/paint/PaintSystem.h"

namespace th {

namespace {
constexpr int k_MaxStrokesPerUpdate = 64; // a long hitch does not turn into a flood
}

void WaterPainter::OnDisable() {
    Component::OnDisable();
    Idle();
}

void WaterPainter::Idle() {
    m_LastHit = {};
    m_Pending = 0; // strokes are not saved up while the water is off or misses
}

void WaterPainter::Update() {
    Component::Update();
    if (UpdateKind == eUpdateKind::PerFrame) Advance(GetEngine().GetTime().DeltaTime);
}

void WaterPainter::FixedUpdate() {
    Component::FixedUpdate();
    if (UpdateKind == eUpdateKind::PhysicsStep) Advance(GetEngine().GetTime().FixedDeltaTime);
}

WaterPainter::Hit WaterPainter::CastRay() const {
    Hit best;
    const Transform& t = GetTransform();
    const Vector3 origin = t.Position();
    Vector3 dir = t.TransformDirection(Direction);
    const float len = glm::length(dir);
    // Negated comparisons also reject NaN, and the length test guards the division below.
    if (!(len > 1e-6f) || !std::isfinite(len) || !(Range > 0)) return best;
    dir /= len;
    for (PaintSurface* s : PaintSystem::Of(GetEngine()).Surfaces()) {
        if (!s->IsActiveAndEnabled() || s->TexelCount() == 0) continue;
        const Transform& st = s->GetTransform();
        const Vector3 n = st.Up();
        const float denom = glm::dot(dir, n);
        if (std::abs(denom) < 1e-6f) continue; // ray along the plane
        // Solves dot(origin + dir × dist - position, n) = 0; a negative result lies behind the
        // origin.
        const float dist = glm::dot(st.Position() - origin, n) / denom;
        if (!(dist >= 0) || dist > Range) continue;
        // On equal distances the surface listed earlier wins.
        if (best.Surface && dist >= best.Distance) continue;
        const Vector3 p = origin + dir * dist;
        int x = 0, y = 0;
        if (!s->WorldToTexelIndex(p, x, y)) continue;
        best = {Ref<PaintSurface>(s), p, dist};
    }
    return best;
}

void WaterPainter::Advance(float i_Seconds) {
    const Hit hit = IsPainting ? CastRay() : Hit{};
    PaintSurface* surface = hit.Surface.Get();
    if (!surface) {
        Idle();
        return;
    }
    int strokes = 1;
    if (Rate > 0) {
        m_Pending += Rate * (std::isfinite(i_Seconds) && i_Seconds > 0 ? i_Seconds : 0.f);
        // At Rate 30 and a 1/60 s step, m_Pending gains 0.5, so every second update paints one
        // stroke.
        strokes = int(std::floor(m_Pending));
        m_Pending -= float(strokes);
        if (strokes > k_MaxStrokesPerUpdate) {
            strokes = k_MaxStrokesPerUpdate;
            // Strokes above the cap were already subtracted, so they are dropped along with the
            // fraction.
            m_Pending = 0;
        }
    }
    m_LastHit = hit;
    if (strokes <= 0) return;
    // n strokes at one spot in one update blend like one stroke of the compounded opacity.
    const float o = std::clamp(Opacity, 0.f, 1.f);
    // Two strokes at opacity 0.5 give 1 - 0.5² = 0.75.
    const float opacity = 1.f - std::pow(1.f - o, float(strokes));
    surface->PaintDisc(hit.Point, BrushRadius, surface->BaseColor, Hardness, opacity);
}

} // namespace th
