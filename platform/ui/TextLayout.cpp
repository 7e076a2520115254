/*
 * Turns styled runs into positioned glyph quads in one pass of stages. Build decodes the runs into
 * a flat list of items, gives each an advance, splits the list into lines, measures them, and then
 * places glyphs from the top line down. Lines refer to items by index and items refer to runs by
 * index, so neither list may be reordered between stages. Glyphs are looked up in the shared
 * atlas, and one that cannot be had only sets AtlasFull.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/FontLibrary.h"

namespace th {

namespace {

// One code point with the index of its run. Advance is in pixels and includes the kerning towards
// the next item; a '\n' keeps 0.
struct Item {
    std::uint32_t Cp;
    std::size_t Run;
    float Advance = 0;
};

// UTF-8 to code points; a broken sequence becomes U+FFFD and decoding goes on at the next byte.
void Decode(const std::string& i_S, std::size_t i_Run, std::vector<Item>& o_Items) {
    std::size_t i = 0;
    while (i < i_S.size()) {
        const unsigned char c = static_cast<unsigned char>(i_S[i]);
        // The lead byte gives the sequence length, and 0 marks a byte that cannot start one. E2 82
        // AC has length 3: cp goes from 0x2 to 0x82 to 0x20AC.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + std::size_t(len) <= i_S.size();
        for (int k = 1; ok && k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(i_S[i + std::size_t(k)]);
            ok = (cc >> 6) == 0x2;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            o_Items.push_back({0xFFFD, i_Run});
            ++i;
            continue;
        }
        o_Items.push_back({cp, i_Run});
        i += std::size_t(len);
    }
}

// Begin and End index the item list; the space or '\n' that ended the line is left out.
struct Line {
    std::size_t Begin, End; // items [Begin, End)
    float Width = 0;
    float Ascent = 0;
    float Height = 0;
};

} // namespace

TextLayoutResult TextLayout::Build(const std::vector<TextRun>& i_Runs, const TextLayoutSettings& i_S,
                                   FontLibrary& i_Fonts) {
    TextLayoutResult out;
    std::vector<Item> items;
    for (std::size_t r = 0; r < i_Runs.size(); ++r) Decode(i_Runs[r].Text, r, items);
    if (items.empty()) return out;

    auto pixelSize = [&](std::size_t i_Run) {
        // Never below one pixel, however small the label is scaled. Size 14 at scale 1.5 gives 21.
        return std::max(1, int(std::lround(i_Runs[i_Run].Size * i_S.PixelScale)));
    };
    auto face = [&](std::size_t i_Run) -> const Font& { return i_Fonts.Face(i_Runs[i_Run].Bold); };
    for (std::size_t i = 0; i < items.size(); ++i) {
        Item& it = items[i];
        if (it.Cp == '\n') continue;
        const int px = pixelSize(it.Run);
        it.Advance = face(it.Run).Advance(it.Cp, float(px));
        // Kerning is added to the earlier item, so line breaking sees it as part of that width.
        // Pairs across two runs or a '\n' get none.
        if (i > 0 && items[i - 1].Run == it.Run && items[i - 1].Cp != '\n')
            items[i - 1].Advance += face(it.Run).Kerning(items[i - 1].Cp, it.Cp, float(px));
    }

    // Greedy line breaking: at '\n', and before the word that would cross the width.
    std::vector<Line> lines;
    const bool wrap = i_S.Wrap && i_S.Rect.Width > 0;
    std::size_t begin = 0;
    while (begin <= items.size()) {
        std::size_t end = begin;
        std::size_t lastSpace = std::size_t(-1);
        float x = 0;
        bool newline = false;
        while (end < items.size()) {
            const Item& it = items[end];
            if (it.Cp == '\n') {
                newline = true;
                break;
            }
            // The test on begin lets a line take at least one item even if it is too wide, so the
            // loop moves on. Spaces may hang over the edge and never cause a break.
            if (wrap && end > begin && it.Cp != ' ' && x + it.Advance > i_S.Rect.Width) break;
            if (it.Cp == ' ') lastSpace = end;
            x += it.Advance;
            ++end;
        }
        std::size_t next = end;
        // With items 10 wide and a width of 35, "ab cd" stops at 'c': the line becomes [0, 2) and
        // the next begins at 3. A word without an earlier space is split where it stopped.
        if (!newline && end < items.size() && lastSpace != std::size_t(-1) && lastSpace > begin) {
            end = lastSpace; // break at the last space; it is dropped
            next = lastSpace + 1;
        } else if (newline) {
            next = end + 1;
        }
        lines.push_back({begin, end});
        if (next >= items.size() && !newline) break;
        begin = next;
        if (begin == items.size()) { // text ending with '\n' has an empty last line
            lines.push_back({begin, begin});
            break;
        }
    }

    for (Line& l : lines) {
        // Trailing spaces stay in the line but not in its width, so centred and right-aligned text
        // lines up by its last visible character.
        std::size_t trimmed = l.End;
        while (trimmed > l.Begin && items[trimmed - 1].Cp == ' ') --trimmed;
        for (std::size_t i = l.Begin; i < trimmed; ++i) l.Width += items[i].Advance;
        // An empty line is as high as the item that ends it (or the last one).
        const std::size_t from = l.Begin < l.End ? l.Begin : std::min(l.Begin, items.size() - 1);
        const std::size_t to = l.Begin < l.End ? l.End : from + 1;
        for (std::size_t i = from; i < to; ++i) {
            const Font::LineMetrics m = face(items[i].Run).Metrics(float(pixelSize(items[i].Run)));
            l.Ascent = std::max(l.Ascent, m.Ascent);
            l.Height = std::max(l.Height, m.Height() * i_S.LineSpacing);
        }
        out.Size.x = std::max(out.Size.x, l.Width);
        out.Size.y += l.Height;
    }
    out.LineCount = int(lines.size());

    // The enum runs row by row, three to a row: MiddleRight is 5, giving column 2 and row 1.
    const int col = int(i_S.Alignment) % 3;
    const int row = int(i_S.Alignment) / 3;
    const UiRect& r = i_S.Rect;
    // cursorY is the top edge of the next line, with y growing upwards. In a rectangle at Y 100
    // and 50 high, middle-aligned text 20 high starts at 135.
    float cursorY = row == 0   ? r.Y + r.Height
                    : row == 1 ? r.Y + r.Height * 0.5f + out.Size.y * 0.5f
                               : r.Y + out.Size.y;

    GlyphAtlas& atlas = i_Fonts.Atlas();
    const float inv = 1.f / float(atlas.Size());
    for (const Line& l : lines) {
        const float baseline = std::round(cursorY - l.Ascent);
        cursorY -= l.Height;
        float penX = col == 0 ? r.X : col == 1 ? r.X + (r.Width - l.Width) * 0.5f : r.X + r.Width - l.Width;
        penX = std::round(penX);
        for (std::size_t i = l.Begin; i < l.End; ++i) {
            const Item& it = items[i];
            const GlyphAtlas::Glyph* g = atlas.Find(face(it.Run), it.Cp, pixelSize(it.Run));
            if (!g) {
                out.AtlasFull = true;
            } else if (g->Width > 0) {
                GlyphQuad q;
                // Only the drawn position is rounded. penX keeps its fraction, so rounding errors
                // do not add up along the line.
                q.Min = {std::round(penX) + g->Left, baseline + g->Bottom};
                q.Max = q.Min + Vector2(float(g->Width), float(g->Height));
                q.UvMin = {float(g->X) * inv, float(g->Y) * inv};
                q.UvMax = {float(g->X + g->Width) * inv, float(g->Y + g->Height) * inv};
                q.Colour = i_Runs[it.Run].Colour;
                out.Quads.push_back(q);
            }
            penX += it.Advance;
        }
    }
    return out;
}

} // namespace th
