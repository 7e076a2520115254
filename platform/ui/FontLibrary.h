#pragma once
// The faces labels draw with (regular and bold) and the glyph atlas they share. The UI system owns
// one, loaded on first use from assets/fonts. Main thread only.
#include <memory>
#include <string>

#include "platform/core/ProgramFolders.h"
#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"

namespace th {

class FontLibrary {
public:
    FontLibrary(std::shared_ptr<Font> i_Regular, std::shared_ptr<Font> i_Bold, int i_AtlasSize = 1024);
    /// DejaVu Sans and DejaVu Sans Bold from i_FontsDir. Throws std::runtime_error naming the file
    /// that is missing or broken.
    static std::unique_ptr<FontLibrary>
    LoadDefault(const std::string& i_FontsDir = (ProgramFolders::PackagedAssets() / "fonts").string());

    const Font& Face(bool i_Bold) const { return i_Bold ? *m_Bold : *m_Regular; }
    GlyphAtlas& Atlas() { return m_Atlas; }

private:
    std::shared_ptr<Font> m_Regular;
    std::shared_ptr<Font> m_Bold;
    GlyphAtlas m_Atlas;
};

} // namespace th
