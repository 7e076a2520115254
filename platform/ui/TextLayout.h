#pragma once
// Lays styled runs out in a rectangle: line breaks at '\n', optional word wrap at the rectangle's
// width, alignment, and one quad per inked glyph with UVs into the font library's atlas. Works in
// screen pixels; run sizes are label units turned into pixels by PixelScale.
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiRect.h"

namespace th {

class FontLibrary;

enum class eTextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextLayoutSettings {
    UiRect Rect; // pixels
    eTextAnchor Alignment = eTextAnchor::UpperLeft;
    float PixelScale = 1; // pixels per label unit
    bool Wrap = true;     // break lines at spaces to fit Rect.Width (when it is > 0)
    float LineSpacing = 1;
};

struct GlyphQuad {
    Vector2 Min, Max; // pixels
    Vector2 UvMin, UvMax;
    Color Colour;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> Quads;
    Vector2 Size{0, 0}; // widest line and total height, pixels
    int LineCount = 0;
    bool AtlasFull = false; // some glyph did not fit the atlas: reset it and lay out again
};

class TextLayout {
public:
    static TextLayoutResult Build(const std::vector<TextRun>& i_Runs, const TextLayoutSettings& i_Settings,
                                  FontLibrary& i_Fonts);
};

} // namespace th
