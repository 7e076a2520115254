/*
 * Ties a counter to one surface while it is enabled. Enabling attaches it and rescans for a
 * starting count, to which the surface then adds the change from its texel writes; detaching
 * zeroes the count. Rescan and updates share the cached per-channel ranges.
 */
#include "platform/paint/ColorCounter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/paint/PaintSurface.h"
#include "platform/paint/PaintSystem.h"

namespace th {

ColorCounter::ColorCounter() { UpdateThresholds(); }

void ColorCounter::OnEnable() {
    Component::OnEnable();
    m_System = &PaintSystem::Of(GetEngine());
    m_System->AddCounter(*this);
    PaintSurface* s = Surface.Get();
    if (!s) s = GetComponent<PaintSurface>();
    if (!s) {
        Log::Warning("ColorCounter on '", GetGameObject().Path(), "': no PaintSurface to count");
        return;
    }
    // Set before Recount, which leaves the count at 0 when no surface is attached.
    m_Attached = Ref<PaintSurface>(s);
    s->AttachCounter(*this);
    Recount();
}

void ColorCounter::OnDisable() {
    Component::OnDisable();
    Detach();
    PaintSystem::Of(GetEngine()).RemoveCounter(*this);
}

void ColorCounter::OnDestroy() {
    Component::OnDestroy();
    Detach();
    PaintSystem::Of(GetEngine()).RemoveCounter(*this);
}

void ColorCounter::Detach() {
    if (PaintSurface* s = m_Attached.Get()) s->DetachCounter(*this);
    m_Attached.Reset();
    m_Solid = 0;
}

std::int64_t ColorCounter::Examined() const {
    const PaintSurface* s = m_Attached.Get();
    return s ? s->TexelCount() : 0;
}

std::int64_t ColorCounter::Total() const {
    return (m_System ? *m_System : PaintSystem::Of(GetEngine())).TotalExamined();
}

void ColorCounter::UpdateThresholds() {
    const float tol = std::isfinite(Tolerance) ? std::clamp(Tolerance, 0.f, 1.f) : 0.f;
    const int t = int(std::lround(tol * 255.f));
    const Rgba8 c = Rgba8::FromColor(Color);
    const std::uint8_t ch[4] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i) {
        m_Lo[i] = std::max(0, int(ch[i]) - t);
        m_Span[i] = unsigned(std::min(255, int(ch[i]) + t) - m_Lo[i]);
    }
}

void ColorCounter::Recount() {
    // Ranges and count change together; later updates would otherwise apply new ranges to an old
    // count.
    UpdateThresholds();
    m_Solid = 0;
    const PaintSurface* s = m_Attached.Get();
    if (!s) return;
    std::int64_t n = 0;
    for (const Rgba8& t : s->Texels()) n += Matches(t) ? 1 : 0;
    m_Solid = n;
}

} // namespace th
