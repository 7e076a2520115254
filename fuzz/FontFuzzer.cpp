// Font files through the loader and the calls a label makes (metrics, advances, kerning, glyph
// bitmaps): a bad file throws std::runtime_error at load, never crashes later.
#include "platform/ui/Font.h"

#include <stdexcept>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* i_Data, std::size_t i_Size) {
    std::shared_ptr<th::Font> font;
    try {
        font = th::Font::FromBytes(std::vector<unsigned char>(i_Data, i_Data + i_Size), "fuzz.ttf");
    } catch (const std::runtime_error&) { return 0; }
    (void)font->Metrics(16);
    for (std::uint32_t cp : {std::uint32_t('A'), std::uint32_t('g'), 0x00e9u, 0x1f3aeu}) {
        (void)font->HasGlyph(cp);
        (void)font->Advance(cp, 16);
        (void)font->Kerning(cp, 'V', 16);
        (void)font->Rasterize(cp, 24);
    }
    return 0;
}
