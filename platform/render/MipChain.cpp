#include "platform/render/MipChain.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace th {
namespace {

// 8-bit sRGB to linear, and linear (16-bit steps) back to the nearest 8-bit sRGB code.
struct SrgbTables {
    std::array<float, 256> ToLinear{};
    std::vector<std::uint8_t> FromLinear;
    SrgbTables() {
        auto decode = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        for (int i = 0; i < 256; ++i) ToLinear[i] = static_cast<float>(decode(i / 255.0));
        FromLinear.resize(65536);
        int code = 0;
        for (int i = 0; i < 65536; ++i) {
            const double lin = i / 65535.0;
            while (code < 255 && lin > decode((code + 0.5) / 255.0)) ++code; // past the midpoint
            FromLinear[i] = static_cast<std::uint8_t>(code);
        }
    }
};

const SrgbTables& Tables() {
    static const SrgbTables s_Tables;
    return s_Tables;
}

// The texels of i_Dst inside [x0, x1) × [y0, y1) from the level above.
void Reduce(const std::uint8_t* i_Src, int i_Sw, int i_Sh, MipChain::Level& io_Dst, int i_X0, int i_X1,
            int i_Y0, int i_Y1) {
    const SrgbTables& t = Tables();
    const int dw = io_Dst.Width, dh = io_Dst.Height;
    for (int y = i_Y0; y < i_Y1; ++y) {
        // The source rows and columns under this texel: two, three at an odd far edge, one where the
        // source is a single texel across.
        const int sy0 = std::min(2 * y, i_Sh - 1);
        const int sy1 = (y == dh - 1) ? i_Sh : std::min(2 * y + 2, i_Sh);
        for (int x = i_X0; x < i_X1; ++x) {
            const int sx0 = std::min(2 * x, i_Sw - 1);
            const int sx1 = (x == dw - 1) ? i_Sw : std::min(2 * x + 2, i_Sw);
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = sy0; sy < sy1; ++sy) {
                const std::uint8_t* p = i_Src + (static_cast<std::size_t>(sy) * i_Sw + sx0) * 4;
                for (int sx = sx0; sx < sx1; ++sx, p += 4) {
                    r += t.ToLinear[p[0]];
                    g += t.ToLinear[p[1]];
                    b += t.ToLinear[p[2]];
                    a += p[3];
                }
            }
            const float inv = 1.f / static_cast<float>((sy1 - sy0) * (sx1 - sx0));
            auto encode = [&](float i_Lin) {
                return t
                    .FromLinear[static_cast<std::size_t>(std::clamp(i_Lin * inv, 0.f, 1.f) * 65535.f + 0.5f)];
            };
            std::uint8_t* d = io_Dst.Pixels.data() + (static_cast<std::size_t>(y) * dw + x) * 4;
            d[0] = encode(r);
            d[1] = encode(g);
            d[2] = encode(b);
            d[3] = static_cast<std::uint8_t>(std::lround(a * inv));
        }
    }
}

} // namespace

void MipChain::Build(const Image2D& i_Base) {
    m_Levels.clear();
    int w = i_Base.Width, h = i_Base.Height;
    const std::uint8_t* src = i_Base.Pixels.data();
    while (w > 1 || h > 1) {
        Level next;
        next.Width = std::max(1, w / 2);
        next.Height = std::max(1, h / 2);
        next.Pixels.resize(static_cast<std::size_t>(next.Width) * static_cast<std::size_t>(next.Height) * 4);
        Reduce(src, w, h, next, 0, next.Width, 0, next.Height);
        m_Levels.push_back(std::move(next));
        w = m_Levels.back().Width;
        h = m_Levels.back().Height;
        src = m_Levels.back().Pixels.data();
    }
}

void MipChain::Update(const Image2D& i_Base, const DirtyRect& i_Dirty, std::vector<DirtyRect>& o_Changed) {
    o_Changed.clear();
    DirtyRect r = i_Dirty.ClippedTo(i_Base.Width, i_Base.Height);
    int w = i_Base.Width, h = i_Base.Height;
    const std::uint8_t* src = i_Base.Pixels.data();
    for (Level& level : m_Levels) {
        if (r.Empty()) break;
        // Every texel whose source rows and columns meet the changed ones (the last one also
        // covers an odd far edge).
        const int x0 = std::min(r.x / 2, level.Width - 1), y0 = std::min(r.y / 2, level.Height - 1);
        const int x1 = std::min((r.x + r.w + 1) / 2, level.Width),
                  y1 = std::min((r.y + r.h + 1) / 2, level.Height);
        r = {x0, y0, std::max(x1, x0 + 1) - x0, std::max(y1, y0 + 1) - y0};
        Reduce(src, w, h, level, r.x, r.x + r.w, r.y, r.y + r.h);
        o_Changed.push_back(r);
        w = level.Width;
        h = level.Height;
        src = level.Pixels.data();
    }
}

} // namespace th
