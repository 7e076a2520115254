#pragma once
// Reading files that come from outside the program without letting one hang or exhaust it: the one
// way every reader opens a file the user names or the game keeps.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace th {

/// Only a regular file is read: a FIFO, a device or a folder is refused before a byte is read (and
/// opening one never blocks), and nothing past a size limit is read. Errors say why in a few words
/// ("is not a regular file", "is larger than N bytes"); the caller puts the file's name in front.
/// Plain POSIX calls only. Any thread.
class RegularFile {
public:
    enum class eLinks {
        Follow, ///< a file the user names: a link to a regular file is read
        Refuse  ///< a file the game keeps in its data folder: a planted link is not followed
    };

    /// The whole file into o_Text; false with o_Error saying why when it cannot be opened, is not a
    /// regular file, or holds more than i_MaxBytes.
    static bool Read(const std::filesystem::path& i_Path, std::size_t i_MaxBytes, std::string& o_Text,
                     std::string& o_Error, eLinks i_Links = eLinks::Follow);
    /// As Read, into bytes.
    static bool Read(const std::filesystem::path& i_Path, std::size_t i_MaxBytes,
                     std::vector<std::uint8_t>& o_Bytes, std::string& o_Error,
                     eLinks i_Links = eLinks::Follow);
    /// Whether i_Path could be read by Read, without reading it: for a library that opens the file
    /// itself (a video decoder).
    static bool Check(const std::filesystem::path& i_Path, std::size_t i_MaxBytes, std::string& o_Error,
                      eLinks i_Links = eLinks::Follow);
};

} // namespace th
