#pragma once
// A text label drawn with DejaVu Sans (bold with DejaVu Sans Bold) at FontSize label units, inside
// its rectangle, with the rich-text subset of RichText.h when SupportRichText is set.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"

namespace th {

template <class T> class Reflector;
class FontLibrary;

class Text : public Graphic {
public:
    /// Em size in canvas units.
    float FontSize = 14;
    bool Bold = false;
    eTextAnchor Alignment = eTextAnchor::UpperLeft;
    bool SupportRichText = true;
    /// Break lines at spaces to fit the rectangle's width.
    bool Wrap = true;
    float LineSpacing = 1;

    Text() { RaycastTarget = false; } // labels let taps through to what they sit on

    static void Reflect(Reflector<Text>& r);

    /// Longest text a label shows, in bytes of UTF-8: a longer one (set or loaded) is cut there, at
    /// a character boundary, with a warning, so a runaway string cannot stall the frame.
    static constexpr std::size_t k_MaxLength = 4096;

    const std::string& GetText() const { return m_Text; }
    void SetText(std::string i_Text) {
        m_Text = std::move(i_Text);
        EnforceMaxLength();
    }

    /// The styled runs of the current text.
    std::vector<TextRun> Runs() const;
    /// Lays the text out in its rectangle (screen pixels); reuses the last layout while nothing changed.
    const TextLayoutResult& Layout(FontLibrary& i_Fonts);
    /// Width and height the text needs, in canvas units, without wrapping. Needs a UiSystem.
    Vector2 PreferredSize();

private:
    friend class UiSystem;
    void EnforceMaxLength();
    struct CacheKey {
        std::string Text;
        UiRect Rect;
        float Scale = 0, FontSize = 0, LineSpacing = 0;
        Color Colour;
        bool Bold = false, Rich = false, Wrap = false;
        eTextAnchor Alignment = eTextAnchor::UpperLeft;
        std::uint64_t AtlasGeneration = 0;
        bool operator==(const CacheKey&) const = default;
    };
    std::string m_Text;
    CacheKey m_Key;
    bool m_HasLayout = false;
    TextLayoutResult m_Layout;
};

} // namespace th
