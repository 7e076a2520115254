/*
 * Turns a label's string into styled runs and a glyph layout. Layout and PreferredSize both cut an
 * overlong string first, then pass Runs() to TextLayout::Build. Layout gathers its inputs in a key
 * and rebuilds only when that key differs from the stored one, while PreferredSize builds afresh
 * and stores nothing.
 */
#include "platform/ui/Text.h"

#include "platform/core/Engine.h"
#include "platform/core/ErrorReport.h"
#include "platform/core/Log.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace th {

std::vector<TextRun> Text::Runs() const {
    TextRun base;
    base.Bold = Bold;
    base.Colour = Colour;
    base.Size = FontSize;
    return SupportRichText ? RichText::Parse(m_Text, base) : RichText::Plain(m_Text, base);
}

void Text::EnforceMaxLength() {
    if (m_Text.size() <= k_MaxLength) return;
    std::size_t cut = k_MaxLength;
    // Bytes of the form 10xxxxxx continue a character. If a three-byte character starts at byte
    // 4095, cut steps from 4096 back to 4095 and the whole character goes.
    while (cut > 0 && (static_cast<unsigned char>(m_Text[cut]) & 0xC0) == 0x80)
        --cut; // not inside a character
    const std::string where = IsAttached() ? " of '" + GetGameObject().Path() + "'" : std::string();
    ErrorReport::Warning("text", where, " is ", m_Text.size(), " bytes long; only its first ", cut,
                         " are shown");
    m_Text.resize(cut);
}

const TextLayoutResult& Text::Layout(FontLibrary& i_Fonts) {
    EnforceMaxLength(); // a loaded text has not been through SetText
    CacheKey key;
    key.Text = m_Text;
    if (const RectTransform* r = Rect()) {
        key.Rect = r->ScreenRect();
        key.Scale = r->PixelScale().y;
    } else {
        key.Scale = 1;
    }
    key.FontSize = FontSize;
    key.LineSpacing = LineSpacing;
    key.Colour = Colour;
    key.Bold = Bold;
    key.Rich = SupportRichText;
    key.Wrap = Wrap;
    key.Alignment = Alignment;
    // Quads hold UVs into the atlas, so a layout from another generation must not be reused.
    key.AtlasGeneration = i_Fonts.Atlas().Generation();
    if (m_HasLayout && key == m_Key) return m_Layout;
    TextLayoutSettings s;
    s.Rect = key.Rect;
    s.Alignment = Alignment;
    s.PixelScale = key.Scale;
    s.Wrap = Wrap;
    s.LineSpacing = LineSpacing;
    m_Layout = TextLayout::Build(Runs(), s, i_Fonts);
    m_Key = std::move(key);
    // A layout with missing glyphs is returned but not kept as valid, so the next call builds it
    // again.
    m_HasLayout = !m_Layout.AtlasFull;
    return m_Layout;
}

Vector2 Text::PreferredSize() {
    EnforceMaxLength();
    UiSystem* ui = GetEngine().FindSystem<UiSystem>();
    if (!ui) {
        Log::Error("Text::PreferredSize on '", GetGameObject().Name(), "' needs a UiSystem for its fonts");
        return {0, 0};
    }
    TextLayoutSettings s;
    // PixelScale stays at 1, which leaves the result in label units.
    s.Wrap = false;
    s.LineSpacing = LineSpacing;
    return TextLayout::Build(Runs(), s, ui->Fonts()).Size;
}

} // namespace th
