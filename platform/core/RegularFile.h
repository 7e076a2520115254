#pragma once
// Reading files that come from outside the program without letting one hang or exhaust it.
#include <cstddef>
#include <filesystem>
#include <string>

namespace th {

/// Only a regular file is read: a FIFO, a device or a folder is refused before a byte is read (and
/// opening one never blocks), and nothing past a size limit is read. Any thread.
class RegularFile {
public:
    /// The whole file into o_Text; false with o_Error saying why when it cannot be opened, is not a
    /// regular file, or holds more than i_MaxBytes.
    static bool Read(const std::filesystem::path& i_Path, std::size_t i_MaxBytes, std::string& o_Text,
                     std::string& o_Error);
};

} // namespace th
