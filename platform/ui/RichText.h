#pragma once
// The rich-text subset labels understand: <b>…</b>, <color=#RRGGBB[AA]>…</color> (or a few colour
// names), <size=N>…</size>. Tags nest; an unknown, malformed or mismatched tag is shown as text,
// and a tag left open runs to the end.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace th {

/// A stretch of text in one style. Size is in the label's units.
struct TextRun {
    std::string Text;
    bool Bold = false;
    Color Colour = Color::White();
    float Size = 14;
    bool operator==(const TextRun&) const = default;
};

class RichText {
public:
    /// Splits i_Text into runs, starting from the label's own style. Adjacent runs of the same style
    /// are merged; empty runs are dropped.
    static std::vector<TextRun> Parse(std::string_view i_Text, const TextRun& i_Base);
    /// One run of the whole text, tags and all (rich text switched off).
    static std::vector<TextRun> Plain(std::string_view i_Text, const TextRun& i_Base);
};

} // namespace th
