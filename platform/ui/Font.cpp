/*
 * Loads a TrueType face and answers metric and bitmap queries through stb_truetype. Loading passes
 * the bytes through TrueTypeCheck and then stbtt_InitFont, and throws before a Font is handed out
 * if either refuses them. Later queries turn code points into glyph indices through Glyph and
 * scale font units by the em size, so advances, kerning and bitmaps agree at a given pixel size.
 */
#include "platform/ui/Font.h"

#include <stdexcept>

#include <stb_truetype.h>

#include "platform/core/RegularFile.h"
#include "platform/ui/TrueTypeCheck.h"

namespace th {

// Info keeps a raw pointer into Bytes, so Bytes must not be changed or reallocated once the font
// is initialised.
struct Font::Impl {
    std::vector<unsigned char> Bytes;
    stbtt_fontinfo Info{};
    int GlyphCount = 0;
};

// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::LoadFile(const std::string& i_Path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!RegularFile::Read(i_Path, k_MaxFileBytes, bytes, error))
        throw std::runtime_error("font file '" + i_Path + "' " + error);
    return FromBytes(std::move(bytes), i_Path);
}

std::shared_ptr<Font> Font::FromBytes(std::vector<unsigned char> i_Bytes, const std::string& i_Name) {
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<Font> f(new Font());
    f->m_Name = i_Name;
    f->m_Impl = std::make_unique<Impl>();
    f->m_Impl->Bytes = std::move(i_Bytes);
    auto& b = f->m_Impl->Bytes;
    // stb_truetype trusts every offset it reads: nothing reaches it unchecked.
    const TrueTypeCheck::Result check = TrueTypeCheck::Check(b);
    if (!check.Error.empty())
        throw std::runtime_error("font file '" + i_Name + "' cannot be used: " + check.Error);
    if (!stbtt_InitFont(&f->m_Impl->Info, b.data(), 0))
        throw std::runtime_error("font file '" + i_Name + "' is not a TrueType font");
    // A kerning table that failed its check is left unread: the font draws without that kerning.
    if (!check.KernUsable) f->m_Impl->Info.kern = 0;
    // An offset of 0 means no such table to stb_truetype. It reads kern only when gpos is 0, so
    // clearing a bad gpos lets a usable kern table take over.
    if (!check.GposUsable) f->m_Impl->Info.gpos = 0;
    f->m_Impl->GlyphCount = check.GlyphCount;
    return f;
}

Font::LineMetrics Font::Metrics(float i_PixelSize) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&m_Impl->Info, &ascent, &descent, &gap);
    // The scale is pixels per font unit: with 2048 units to the em, 32 pixels gives 1/64, and an
    // ascent of 1920 becomes 30.
    const float s = stbtt_ScaleForMappingEmToPixels(&m_Impl->Info, i_PixelSize);
    return {float(ascent) * s, float(descent) * s, float(gap) * s};
}

// A character map may name a glyph the font does not have: it reads as missing.
int Font::Glyph(std::uint32_t i_CodePoint) const {
    // Past the last Unicode code point; the test also keeps the cast to int from overflowing.
    if (i_CodePoint > 0x10ffff) return 0;
    const int g = stbtt_FindGlyphIndex(&m_Impl->Info, int(i_CodePoint));
    // Index 0 is the font's missing-glyph shape, which is why HasGlyph compares with 0.
    return g < m_Impl->GlyphCount ? g : 0;
}

float Font::Advance(std::uint32_t i_CodePoint, float i_PixelSize) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&m_Impl->Info, Glyph(i_CodePoint), &advance, &bearing);
    return float(advance) * stbtt_ScaleForMappingEmToPixels(&m_Impl->Info, i_PixelSize);
}

float Font::Kerning(std::uint32_t i_Left, std::uint32_t i_Right, float i_PixelSize) const {
    const int k = stbtt_GetGlyphKernAdvance(&m_Impl->Info, Glyph(i_Left), Glyph(i_Right));
    return float(k) * stbtt_ScaleForMappingEmToPixels(&m_Impl->Info, i_PixelSize);
}

bool Font::HasGlyph(std::uint32_t i_CodePoint) const { return Glyph(i_CodePoint) != 0; }

Font::Bitmap Font::Rasterize(std::uint32_t i_CodePoint, float i_PixelSize) const {
    Bitmap b;
    // Written as a negation so that NaN is refused too.
    if (!(i_PixelSize > 0 && i_PixelSize <= k_MaxPixelSize)) return b;
    const int glyph = Glyph(i_CodePoint);
    const float s = stbtt_ScaleForMappingEmToPixels(&m_Impl->Info, i_PixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&m_Impl->Info, glyph, s, s, &x0, &y0, &x1, &y1);
    const int limit = int(4 * i_PixelSize) + 64; // a glyph's box is a few ems at most
    // At 32 pixels the limit is 192 a side, which bounds the allocation below. A space has an
    // empty box and also returns here.
    if (x1 - x0 <= 0 || y1 - y0 <= 0 || x1 - x0 > limit || y1 - y0 > limit) return b;
    b.Width = x1 - x0;
    b.Height = y1 - y0;
    b.OffsetX = x0;
    b.OffsetY = y0;
    b.Coverage.assign(std::size_t(b.Width) * std::size_t(b.Height), 0);
    stbtt_MakeGlyphBitmap(&m_Impl->Info, b.Coverage.data(), b.Width, b.Height, b.Width, s, s, glyph);
    return b;
}

} // namespace th
