#include "platform/ui/Font.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include <stb_truetype.h>

namespace th {

struct Font::Impl {
    std::vector<unsigned char> Bytes;
    stbtt_fontinfo Info{};
};

Font::~Font() = default;

std::shared_ptr<Font> Font::LoadFile(const std::string& i_Path) {
    std::ifstream in(i_Path, std::ios::binary);
    if (!in) throw std::runtime_error("font file '" + i_Path + "' cannot be opened");
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromBytes(std::move(bytes), i_Path);
}

std::shared_ptr<Font> Font::FromBytes(std::vector<unsigned char> i_Bytes, const std::string& i_Name) {
    std::shared_ptr<Font> f(new Font());
    f->m_Name = i_Name;
    f->m_Impl = std::make_unique<Impl>();
    f->m_Impl->Bytes = std::move(i_Bytes);
    auto& b = f->m_Impl->Bytes;
    // stb_truetype trusts the tables it reads; refuse what does not even look like a font file.
    const int offset = b.size() >= 12 ? stbtt_GetFontOffsetForIndex(b.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&f->m_Impl->Info, b.data(), offset))
        throw std::runtime_error("font file '" + i_Name + "' is not a TrueType font");
    return f;
}

Font::LineMetrics Font::Metrics(float i_PixelSize) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&m_Impl->Info, &ascent, &descent, &gap);
    const float s = stbtt_ScaleForMappingEmToPixels(&m_Impl->Info, i_PixelSize);
    return {float(ascent) * s, float(descent) * s, float(gap) * s};
}

float Font::Advance(std::uint32_t i_CodePoint, float i_PixelSize) const {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&m_Impl->Info, int(i_CodePoint), &advance, &bearing);
    return float(advance) * stbtt_ScaleForMappingEmToPixels(&m_Impl->Info, i_PixelSize);
}

float Font::Kerning(std::uint32_t i_Left, std::uint32_t i_Right, float i_PixelSize) const {
    const int k = stbtt_GetCodepointKernAdvance(&m_Impl->Info, int(i_Left), int(i_Right));
    return float(k) * stbtt_ScaleForMappingEmToPixels(&m_Impl->Info, i_PixelSize);
}

bool Font::HasGlyph(std::uint32_t i_CodePoint) const {
    return stbtt_FindGlyphIndex(&m_Impl->Info, int(i_CodePoint)) != 0;
}

Font::Bitmap Font::Rasterize(std::uint32_t i_CodePoint, float i_PixelSize) const {
    Bitmap b;
    const float s = stbtt_ScaleForMappingEmToPixels(&m_Impl->Info, i_PixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&m_Impl->Info, int(i_CodePoint), s, s, &x0, &y0, &x1, &y1);
    b.Width = x1 - x0;
    b.Height = y1 - y0;
    b.OffsetX = x0;
    b.OffsetY = y0;
    if (b.Width <= 0 || b.Height <= 0) {
        b.Width = b.Height = 0;
        return b;
    }
    b.Coverage.assign(std::size_t(b.Width) * std::size_t(b.Height), 0);
    stbtt_MakeCodepointBitmap(&m_Impl->Info, b.Coverage.data(), b.Width, b.Height, b.Width, s, s,
                              int(i_CodePoint));
    return b;
}

} // namespace th
