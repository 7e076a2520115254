/*
 * Splits marked-up label text into styled runs in a single left-to-right pass. Parse keeps the
 * current style and a stack of the styles to return to; an opening tag pushes, its matching
 * closing tag pops. All text, including tags that were not understood, goes out through Append,
 * which merges neighbours of equal style.
 */
#include "platform/ui/RichText.h"

#include <charconv>
#include <optional>

namespace th {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> ParseColour(std::string_view v) {
    // One pair of surrounding double quotes is dropped, so a quoted value parses like a bare one.
    if (!v.empty() && v.front() == '"' && v.size() >= 2 && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        v.remove_prefix(1);
        // Only 6 or 8 digits pass, which also keeps the paired read of v[i + 1] in range. With 6,
        // alpha stays 1.
        if (v.size() != 6 && v.size() != 8) return std::nullopt;
        float ch[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < v.size(); i += 2) {
            const int hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // Two digits make one channel: "80" is 8 * 16 + 0 = 128, about 0.5.
            ch[i / 2] = float(hi * 16 + lo) / 255.f;
        }
        return Color{ch[0], ch[1], ch[2], ch[3]};
    }
    struct Named {
        const char* Name;
        Color C;
    };
    static const Named k_Names[] = {{"white", Color::White()},    {"black", Color::Black()},
                                    {"red", Color::Red()},        {"green", Color::Green()},
                                    {"blue", Color::Blue()},      {"yellow", {1, 0.92f, 0.016f, 1}},
                                    {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}};
    for (const Named& n : k_Names)
        if (v == n.Name) return n.C;
    return std::nullopt;
}

std::optional<float> ParseSize(std::string_view v) {
    float f = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
    // The number must use up the whole value, so "12px" fails. Writing !(f > 0) turns away NaN
    // along with zero and negatives.
    if (ec != std::errc() || p != v.data() + v.size() || !(f > 0)) return std::nullopt;
    return f;
}

enum class eTag { Bold, Colour, Size };

struct Open {
    eTag Tag;
    TextRun Style; // style to return to when the tag closes
};

void Append(std::vector<TextRun>& o_Runs, const TextRun& i_Style, std::string_view i_Text) {
    if (i_Text.empty()) return;
    if (!o_Runs.empty()) {
        TextRun& last = o_Runs.back();
        // Compares the style fields only; the text differs between runs, so the whole-struct ==
        // would not do here.
        if (last.Bold == i_Style.Bold && last.Colour == i_Style.Colour && last.Size == i_Style.Size) {
            last.Text.append(i_Text);
            return;
        }
    }
    TextRun r = i_Style;
    r.Text = std::string(i_Text);
    o_Runs.push_back(std::move(r));
}

} // namespace

std::vector<TextRun> RichText::Plain(std::string_view i_Text, const TextRun& i_Base) {
    std::vector<TextRun> runs;
    Append(runs, i_Base, i_Text);
    return runs;
}

std::vector<TextRun> RichText::Parse(std::string_view i_Text, const TextRun& i_Base) {
    std::vector<TextRun> runs;
    std::vector<Open> stack;
    TextRun style = i_Base;
    style.Text.clear();
    std::size_t i = 0;
    while (i < i_Text.size()) {
        const std::size_t lt = i_Text.find('<', i);
        if (lt == std::string_view::npos) {
            Append(runs, style, i_Text.substr(i));
            break;
        }
        Append(runs, style, i_Text.substr(i, lt - i));
        const std::size_t gt = i_Text.find('>', lt + 1);
        const std::size_t nextLt = i_Text.find('<', lt + 1);
        // Another '<' before the next '>' means this one opens no tag. In "1 < 2 <b>x</b>" the
        // first '<' is emitted alone and scanning resumes right after it, so <b> is still
        // recognised.
        if (gt == std::string_view::npos || (nextLt != std::string_view::npos && nextLt < gt)) {
            Append(runs, style, "<"); // a lone '<' is text
            i = lt + 1;
            continue;
        }
        const std::string_view tag = i_Text.substr(lt + 1, gt - lt - 1);
        bool understood = false;
        if (tag == "b") {
            // The style is saved before it changes, so the closing tag restores exactly what held
            // outside.
            stack.push_back({eTag::Bold, style});
            style.Bold = true;
            understood = true;
        } else if (tag.starts_with("color=")) {
            if (auto c = ParseColour(tag.substr(6))) {
                stack.push_back({eTag::Colour, style});
                style.Colour = *c;
                understood = true;
            }
        } else if (tag.starts_with("size=")) {
            if (auto s = ParseSize(tag.substr(5))) {
                stack.push_back({eTag::Size, style});
                style.Size = *s;
                understood = true;
            }
        } else if (tag == "/b" || tag == "/color" || tag == "/size") {
            const eTag want = tag == "/b" ? eTag::Bold : tag == "/color" ? eTag::Colour : eTag::Size;
            // Only the innermost open tag can close. In "<b><size=20>x</b>" the size is on top, so
            // "</b>" is shown as text and both styles stay in force.
            if (!stack.empty() && stack.back().Tag == want) {
                style = stack.back().Style;
                stack.pop_back();
                understood = true;
            }
        }
        if (!understood) Append(runs, style, i_Text.substr(lt, gt - lt + 1));
        // Resuming past '>' whether or not the tag was understood guarantees progress.
        i = gt + 1;
    }
    return runs;
}

} // namespace th
