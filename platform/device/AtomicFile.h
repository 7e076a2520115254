#pragma once
// Whole-file writes that never leave a half-written file under the final name.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace th {

class AtomicFile {
public:
    /// Writes i_Bytes to a fresh temporary file beside i_File, flushes it to the disk and renames it
    /// over i_File (replacing an earlier one). The temporary is made new (never an existing file), and
    /// an i_File that is a symbolic link is refused. On failure the temporary file is removed, i_File is
    /// as it was, and o_Error (when given) names the file and the reason. Thread-safe for different files.
    static bool Write(const std::filesystem::path& i_File, std::span<const std::uint8_t> i_Bytes,
                      std::string* o_Error = nullptr);
    static bool Write(const std::filesystem::path& i_File, std::string_view i_Text,
                      std::string* o_Error = nullptr) {
        return Write(i_File, std::span(reinterpret_cast<const std::uint8_t*>(i_Text.data()), i_Text.size()),
                     o_Error);
    }
};

} // namespace th
