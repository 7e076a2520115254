#pragma once
// The engine's list of live paintable surfaces and colour counters. Components add and remove
// themselves when enabled and disabled; painters ray-cast against the surfaces listed here and
// counters read the scene-wide examined total from it. Main thread only.
#include <cstdint>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/IStateHashed.h"

namespace th {

class Engine;
class PaintSurface;
class ColorCounter;

class PaintSystem : public EngineSystem, public IStateHashed {
public:
    /// The engine's paint system, added on first use.
    static PaintSystem& Of(Engine& i_Engine);

    /// Enabled surfaces, in the order they were enabled.
    const std::vector<PaintSurface*>& Surfaces() const { return m_Surfaces; }
    /// Enabled counters, in the order they were enabled.
    const std::vector<ColorCounter*>& Counters() const { return m_Counters; }

    /// Texels examined by all enabled counters: the sum over counters of their surface's
    /// Width × Height (a surface watched by two counters is examined twice).
    std::int64_t TotalExamined() const;

    /// "paint": every enabled surface's size and texels, in the order they were enabled.
    std::string_view StateHashSection() const override { return "paint"; }
    void HashState(StateHasher& io_Hasher) const override;

    void AddSurface(PaintSurface& i_S);
    void RemoveSurface(PaintSurface& i_S);
    void AddCounter(ColorCounter& i_C);
    void RemoveCounter(ColorCounter& i_C);

private:
    std::vector<PaintSurface*> m_Surfaces;
    std::vector<ColorCounter*> m_Counters;
};

} // namespace th
