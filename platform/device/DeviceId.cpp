/*
 * Reads the id kept in a folder or makes a random one, all within the constructor. The file's
 * first line is taken if IsValid() accepts it; otherwise NewUuid() supplies the value, and the
 * file is written only where nothing is left in its place. A link or an old file that cannot be
 * moved therefore stays untouched, and the new id is held in memory alone.
 */
#include "platform/device/DeviceId.h"

#include "platform/core/ErrorReport.h"
#include "platform/core/RegularFile.h"
#include "platform/device/AtomicFile.h"
#include "platform/device/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <random>
#include <sstream>
#include <system_error>

namespace th {
namespace fs = std::filesystem;

std::string DeviceId::NewUuid() {
    std::array<uint8_t, 16> bytes{};
    if (getentropy(bytes.data(), bytes.size()) != 0) { // the system's (the browser's) random source
        std::random_device device;
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(device());
    }
    // Keeps the low half and sets the high half to 4: 0xab becomes 0x4b.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40); // version 4
    // Forces the top two bits to 10, so this byte's first digit is 8, 9, a or b: 0xff becomes
    // 0xbf.
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
    static constexpr char k_Hex[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Two digits a byte put these dashes at text positions 8, 13, 18 and 23, where IsValid()
        // looks for them.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += k_Hex[bytes[i] >> 4];
        text += k_Hex[bytes[i] & 0x0f];
    }
    return text;
}

bool DeviceId::IsValid(std::string_view i_Text) {
    if (i_Text.size() != 36) return false;
    for (size_t i = 0; i < i_Text.size(); ++i) {
        const char c = i_Text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    // Positions 14 and 19 hold the first digits of bytes 6 and 8, the two that NewUuid() fixes.
    return i_Text[14] == '4' && std::string_view("89ab").find(i_Text[19]) != std::string_view::npos;
}

DeviceId::DeviceId(const fs::path& i_Folder) {
    const fs::path file = i_Folder / k_FileName;
    std::error_code ec;
    // Looks at the link itself, not its target, so even a dangling link is noticed; with ec a
    // missing file does not throw.
    const fs::file_status status = fs::symlink_status(file, ec);
    if (fs::is_symlink(status)) {
        // Planted or not, the link and what it names stay as they are.
        ErrorReport::Error("device id file '", file.string(),
                           "' is a symbolic link, which is not followed; it is left as it is and a new id "
                           "lasts for this run only");
        m_Value = NewUuid();
        m_Created = true;
        return;
    }
    if (fs::exists(status)) {
        std::string text, error;
        const bool read = RegularFile::Read(file, k_MaxFileBytes, text, error, RegularFile::eLinks::Refuse);
        // Without a newline find() gives npos and the whole text is the line.
        const std::string line = text.substr(0, text.find('\n'));
        if (read && IsValid(line)) {
            m_Value = line;
            return;
        }
        ErrorReport::Error("device id file '", file.string(), "' ",
                           read ? std::string("does not hold a valid id") : error,
                           "; moving it aside and making a new one");
        m_Value = NewUuid();
        m_Created = true;
        // An empty path means the old file is still there, and the write below would replace it.
        if (DataFolder::MoveAside(file).empty()) {
            ErrorReport::Error("device id: the old file stays in place; the new id lasts for this run only");
            return;
        }
    } else {
        m_Value = NewUuid();
        m_Created = true;
    }
    if (!AtomicFile::Write(file, m_Value + "\n"))
        ErrorReport::Error("device id file '", file.string(),
                           "' cannot be written; the id lasts for this run only");
}

} // namespace th
