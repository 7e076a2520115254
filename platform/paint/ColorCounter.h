#pragma once
// Counts the texels of one paintable surface that are within a tolerance of a colour. The count
// follows every texel write (the surface tells each attached counter about the old and new value),
// so reading Solid costs nothing; Recount() rescans the whole texture. Main thread only.
#include <array>
#include <cstdint>

#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/paint/PaintSurface.h"
#include "platform/paint/Rgba8.h"

namespace th {

class PaintSystem;

class ColorCounter : public Component {
public:
    /// The surface to watch; none = the PaintSurface on this counter's own object. Read when the
    /// counter is enabled.
    Ref<PaintSurface> Surface;
    /// The colour counted.
    th::Color Color{0.55f, 0.02f, 0.02f, 1.f};
    /// Largest per-channel difference (in [0, 1] units) that still counts: a texel matches when,
    /// for each of r, g, b, a, |texel − round(Color × 255)| ≤ round(Tolerance × 255) in 8-bit levels.
    float Tolerance = 0.1f;

    static void Reflect(Reflector<ColorCounter>& r) {
        r.Field("Surface", &ColorCounter::Surface)
            .Field("Color", &ColorCounter::Color)
            .Field("Tolerance", &ColorCounter::Tolerance);
    }

    ColorCounter();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Texels of the watched surface that match Color (0 while disabled or without a surface).
    std::int64_t Solid() const { return m_Solid; }
    /// Texels examined by all enabled counters of the engine (whichever counter asks): the sum of
    /// Examined() over them.
    /// With one counter on one surface, Total = Width × Height.
    std::int64_t Total() const;
    /// Texels this counter examines: its surface's Width × Height, 0 while detached.
    std::int64_t Examined() const;

    /// Rescans the surface; also picks up changes of Color or Tolerance.
    void Recount();
    /// Whether a texel counts, with the thresholds of the last Recount.
    bool Matches(Rgba8 i_T) const {
        // Unsigned range tests joined with & (as integers) keep the per-texel update free of branches.
        return (int(unsigned(i_T.r - m_Lo[0]) <= m_Span[0]) & int(unsigned(i_T.g - m_Lo[1]) <= m_Span[1]) &
                int(unsigned(i_T.b - m_Lo[2]) <= m_Span[2]) & int(unsigned(i_T.a - m_Lo[3]) <= m_Span[3])) !=
               0;
    }
    /// Lowest level and width of the matching range per channel (r, g, b, a).
    const std::array<int, 4>& RangeLow() const { return m_Lo; }
    const std::array<unsigned, 4>& RangeSpan() const { return m_Span; }
    /// The surface counted now, or nullptr.
    PaintSurface* Watched() const { return m_Attached.Get(); }

private:
    friend class PaintSurface;
    void UpdateThresholds();
    void Detach();
    /// Called by the surface for each texel write.
    void OnTexelChanged(Rgba8 i_Old, Rgba8 i_New) { m_Solid += int(Matches(i_New)) - int(Matches(i_Old)); }

    Ref<PaintSurface> m_Attached;
    PaintSystem* m_System = nullptr; // the engine's; systems outlive components
    std::int64_t m_Solid = 0;
    std::array<int, 4> m_Lo{};
    std::array<unsigned, 4> m_Span{};
};

} // namespace th
