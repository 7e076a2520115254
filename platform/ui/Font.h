#pragma once
// One TrueType face (stb_truetype): metrics and glyph coverage at any pixel size. Sizes are the em
// size in pixels. Immutable after loading, so it may be shared; rasterising is main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace th {

class Font {
public:
    /// Reads a .ttf file. Throws std::runtime_error naming the file when it cannot be read or is not
    /// a TrueType font.
    static std::shared_ptr<Font> LoadFile(const std::string& i_Path);
    /// Takes a font file's bytes; i_Name is used in error messages. Every structure stb_truetype
    /// would read is checked first (TrueTypeCheck): a damaged file throws std::runtime_error naming
    /// the fault, never crashes later.
    static std::shared_ptr<Font> FromBytes(std::vector<unsigned char> i_Bytes, const std::string& i_Name);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return m_Name; }

    /// Vertical metrics at an em size, pixels: ascent above the baseline (positive), descent
    /// below it (negative), gap between lines.
    struct LineMetrics {
        float Ascent = 0, Descent = 0, LineGap = 0;
        float Height() const { return Ascent - Descent + LineGap; }
    };
    LineMetrics Metrics(float i_PixelSize) const;
    /// Horizontal advance of a code point, pixels.
    float Advance(std::uint32_t i_CodePoint, float i_PixelSize) const;
    /// Kerning between two code points, pixels (usually negative or 0).
    float Kerning(std::uint32_t i_Left, std::uint32_t i_Right, float i_PixelSize) const;
    bool HasGlyph(std::uint32_t i_CodePoint) const;

    /// Coverage of one glyph, rows top-down. OffsetX/OffsetY: the bitmap's top-left corner relative
    /// to the pen on the baseline, pixels, y down.
    struct Bitmap {
        int Width = 0, Height = 0, OffsetX = 0, OffsetY = 0;
        std::vector<std::uint8_t> Coverage;
    };
    /// Glyphs larger than k_MaxPixelSize, or whose box is out of all proportion to the size (a
    /// damaged outline), come back empty.
    Bitmap Rasterize(std::uint32_t i_CodePoint, float i_PixelSize) const;
    static constexpr float k_MaxPixelSize = 1024;
    /// Largest font file LoadFile reads (a CJK font is some 20 MB).
    static constexpr std::size_t k_MaxFileBytes = 64u << 20;

private:
    int Glyph(std::uint32_t i_CodePoint) const;
    struct Impl;
    Font() = default;
    std::unique_ptr<Impl> m_Impl;
    std::string m_Name;
};

} // namespace th
