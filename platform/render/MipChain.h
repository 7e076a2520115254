#pragma once
// The smaller levels of an sRGB surface texture, made on the CPU. Software GL builds the shaders
// of glGenerateMipmap the first time a context asks (tens of milliseconds in the first frame on
// llvmpipe); the image is here anyway, and a painted change only needs the texels under it made
// again. Each texel is the mean in linear light of the 2 × 2 texels above it (three at an odd
// edge, so no row or column is dropped), alpha averaged as it is. No GL.
#include <cstdint>
#include <vector>

#include "platform/render/DirtyRect.h"
#include "platform/render/OverlayDrawList.h"

namespace th {

class MipChain {
public:
    struct Level {
        int Width = 0, Height = 0;
        std::vector<std::uint8_t> Pixels; // RGBA8, sRGB colour, linear alpha
    };

    /// Every level below i_Base down to 1 × 1, as GL sizes them (half, rounded down, at least 1).
    void Build(const Image2D& i_Base);
    /// The texels under i_Dirty (base texels) made again in every level; o_Changed gets, per level,
    /// the rectangle that changed. The chain must have been built for an image of this size.
    void Update(const Image2D& i_Base, const DirtyRect& i_Dirty, std::vector<DirtyRect>& o_Changed);
    /// Level 1 first.
    const std::vector<Level>& Levels() const { return m_Levels; }

private:
    std::vector<Level> m_Levels;
};

} // namespace th
