#pragma once
// Glyphs baked on demand into one RGBA8 image (white, coverage in alpha) that text quads sample.
// Shelf packing; when the image is full, Find returns nullptr and Overflowed() turns true: the
// owner then calls Reset() and lays its text out again. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "platform/core/Math.h"
#include "platform/render/OverlayDrawList.h"

namespace th {

class Font;

class GlyphAtlas {
public:
    /// Width and height of the atlas image, pixels.
    explicit GlyphAtlas(int i_Size = 1024);

    struct Glyph {
        int X = 0, Y = 0, Width = 0, Height = 0; // in the atlas, pixels, origin bottom-left
        float Left = 0;                          // quad's left edge relative to the pen, pixels
        float Bottom = 0;                        // quad's bottom edge relative to the baseline, pixels (y up)
    };
    /// The glyph of a code point at a whole pixel size, baked on first use; nullptr when the atlas
    /// is full. A glyph with no ink (a space) has zero size.
    const Glyph* Find(const Font& i_Font, std::uint32_t i_CodePoint, int i_PixelSize);
    std::shared_ptr<const Image2D> Texture() const { return m_Image; }
    int Size() const { return m_Size; }
    bool Overflowed() const { return m_Overflowed; }
    /// Forgets every glyph and clears the image.
    void Reset();
    std::size_t GlyphCount() const { return m_Glyphs.size(); }
    /// Bumped by Reset: layouts made before it point at glyphs that are gone.
    std::uint64_t Generation() const { return m_Generation; }

private:
    int m_Size;
    std::shared_ptr<Image2D> m_Image;
    std::map<std::tuple<const Font*, std::uint32_t, int>, Glyph> m_Glyphs;
    int m_ShelfX = 1, m_ShelfY = 1, m_ShelfHeight = 0;
    bool m_Overflowed = false;
    std::uint64_t m_Generation = 0;
};

} // namespace th
