/*
 * Rasterizes glyphs on first request, packs them left to right on horizontal shelves in one image
 * and remembers where each went. Find is the working path: cache lookup, rasterize, place, copy
 * coverage, record. Reset is the only way to regain space, and the constructor uses it to set up
 * the empty image.
 */
#include "platform/ui/GlyphAtlas.h"

#include <algorithm>

#include "platform/ui/Font.h"

namespace th {

GlyphAtlas::GlyphAtlas(int i_Size) : m_Size(std::max(16, i_Size)), m_Image(std::make_shared<Image2D>()) {
    m_Image->Width = m_Image->Height = m_Size;
    Reset();
}

void GlyphAtlas::Reset() {
    m_Glyphs.clear();
    // Colour is white even where alpha is 0, so filtering at a glyph's edge blends only coverage
    // and brings in no dark fringe.
    m_Image->Pixels.assign(std::size_t(m_Size) * std::size_t(m_Size) * 4, 0);
    for (std::size_t i = 0; i < m_Image->Pixels.size(); i += 4)
        m_Image->Pixels[i] = m_Image->Pixels[i + 1] = m_Image->Pixels[i + 2] = 255;
    ++m_Image->Version;
    m_ShelfX = m_ShelfY = 1;
    m_ShelfHeight = 0;
    m_Overflowed = false;
    ++m_Generation;
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(const Font& i_Font, std::uint32_t i_CodePoint, int i_PixelSize) {
    const auto key = std::make_tuple(&i_Font, i_CodePoint, i_PixelSize);
    if (auto it = m_Glyphs.find(key); it != m_Glyphs.end()) return &it->second;

    const Font::Bitmap bmp = i_Font.Rasterize(i_CodePoint, float(i_PixelSize));
    Glyph g;
    g.Width = bmp.Width;
    g.Height = bmp.Height;
    g.Left = float(bmp.OffsetX);
    // The bitmap's offset counts downwards, so the sign flips: OffsetY -10 with Height 12 gives
    // Bottom -2, two pixels below the baseline.
    g.Bottom = -float(bmp.OffsetY + bmp.Height);
    if (bmp.Width > 0) {
        // One pixel of clear border around each glyph keeps bilinear sampling from bleeding.
        if (m_ShelfX + bmp.Width + 1 > m_Size) {
            m_ShelfX = 1;
            m_ShelfY += m_ShelfHeight + 1;
            m_ShelfHeight = 0;
        }
        if (bmp.Width + 2 > m_Size || m_ShelfY + bmp.Height + 1 > m_Size) {
            m_Overflowed = true;
            return nullptr;
        }
        g.X = m_ShelfX;
        g.Y = m_ShelfY;
        m_ShelfX += bmp.Width + 1;
        m_ShelfHeight = std::max(m_ShelfHeight, bmp.Height);
        // The bitmap is top-down; the atlas keeps row 0 at the bottom.
        for (int row = 0; row < bmp.Height; ++row) {
            const int dstRow = g.Y + (bmp.Height - 1 - row);
            for (int col = 0; col < bmp.Width; ++col)
                m_Image
                    ->Pixels[(std::size_t(dstRow) * std::size_t(m_Size) + std::size_t(g.X + col)) * 4 + 3] =
                    bmp.Coverage[std::size_t(row) * std::size_t(bmp.Width) + std::size_t(col)];
        }
        ++m_Image->Version;
    }
    // Inkless glyphs are cached too. Map nodes do not move, so the pointer stays valid until
    // Reset.
    return &m_Glyphs.emplace(key, g).first->second;
}

} // namespace th
