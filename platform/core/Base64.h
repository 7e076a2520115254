#pragma once
// Standard base64 (RFC 4648 alphabet, '=' padding), for data carried or fetched as text.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace th {

class Base64 {
public:
    /// The text of i_Bytes: 4 characters for every 3 bytes, padded with '='; no line breaks.
    static std::string Encode(std::span<const std::uint8_t> i_Bytes);

    /// Decodes i_Text into o_Bytes. Line breaks, spaces and tabs between characters are skipped;
    /// anything else outside the alphabet, a wrong length or misplaced padding fails. On failure
    /// o_Bytes is left empty and o_Error (when given) says what was wrong and where. Thread-safe.
    static bool Decode(std::string_view i_Text, std::vector<std::uint8_t>& o_Bytes,
                       std::string* o_Error = nullptr);
};

} // namespace th
