/*
 * Pairs a regular and a bold face with one atlas, refusing to exist without the regular one.
 */
#include "platform/ui/FontLibrary.h"

#include <stdexcept>

namespace th {

FontLibrary::FontLibrary(std::shared_ptr<Font> i_Regular, std::shared_ptr<Font> i_Bold, int i_AtlasSize)
    : m_Regular(std::move(i_Regular)), m_Bold(std::move(i_Bold)), m_Atlas(i_AtlasSize) {
    if (!m_Regular) throw std::invalid_argument("FontLibrary needs a regular face");
    // Both pointers are set from here on, so Face() can dereference either; bold text then uses
    // the regular face.
    if (!m_Bold) m_Bold = m_Regular;
}

std::unique_ptr<FontLibrary> FontLibrary::LoadDefault(const std::string& i_FontsDir) {
    return std::make_unique<FontLibrary>(Font::LoadFile(i_FontsDir + "/DejaVuSans.ttf"),
                                         Font::LoadFile(i_FontsDir + "/DejaVuSans-Bold.ttf"));
}

} // namespace th
