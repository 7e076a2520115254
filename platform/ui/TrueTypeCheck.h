#pragma once
// The checks that make a font file safe to hand to stb_truetype, which trusts every offset and
// count it reads.
#include <cstdint>
#include <span>
#include <string>

namespace th {

/// Walks every structure of a TrueType (glyf) font that stb_truetype reads, against the file's
/// size: the table directory, head, maxp, hhea, hmtx, loca, every glyph (simple and composite,
/// composites free of cycles and of runaway nesting or size), the cmap subtable stb picks, and the
/// kerning tables. Any thread.
class TrueTypeCheck {
public:
    struct Result {
        /// Why the file cannot be used, empty when it can.
        std::string Error;
        /// Whether the optional kerning tables may be read; one that fails its check is ignored
        /// (the font then draws without that kerning) rather than refusing the font.
        bool KernUsable = false;
        bool GposUsable = false;
        /// Glyphs in the font: a cmap may name higher indices, which must read as missing.
        int GlyphCount = 0;
    };
    static Result Check(std::span<const unsigned char> i_Bytes);
};

} // namespace th
