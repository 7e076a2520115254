/*
 * Converts between bytes and base64 text. Encode packs three bytes into a 24-bit number and cuts
 * it into four 6-bit indices; Decode reverses that with a 256-entry table built at compile time
 * from the same alphabet. Decode checks strictly, apart from skipping whitespace, and its error
 * exits go through Fail, which empties the output.
 */
#include "platform/core/Base64.h"

#include <array>

namespace th {
namespace {
constexpr char k_Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t k_Skip = -2, k_Bad = -1;

// Starts with every byte marked bad, then fills in the alphabet and the whitespace, so Decode
// classifies a character with one lookup. '=' stays bad, which is why Decode tests for it first.
constexpr std::array<std::int8_t, 256> MakeTable() {
    std::array<std::int8_t, 256> t{};
    for (auto& v : t) v = k_Bad;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(k_Alphabet[i])] = static_cast<std::int8_t>(i);
    for (char c : {' ', '\t', '\r', '\n'}) t[static_cast<unsigned char>(c)] = k_Skip;
    return t;
}
constexpr std::array<std::int8_t, 256> k_Table = MakeTable();

bool Fail(std::vector<std::uint8_t>& o_Bytes, std::string* o_Error, std::string i_Why) {
    o_Bytes.clear();
    if (o_Error) *o_Error = std::move(i_Why);
    return false;
}
} // namespace

std::string Base64::Encode(std::span<const std::uint8_t> i_Bytes) {
    std::string out;
    out.reserve((i_Bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= i_Bytes.size(); i += 3) {
        const std::uint32_t v = (i_Bytes[i] << 16) | (i_Bytes[i + 1] << 8) | i_Bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6) out += k_Alphabet[(v >> s) & 63];
    }
    // One or two bytes are left. The single byte 77 gives the indices 19 and 16, so "TQ==".
    if (const std::size_t rest = i_Bytes.size() - i; rest > 0) {
        std::uint32_t v = static_cast<std::uint32_t>(i_Bytes[i]) << 16;
        if (rest == 2) v |= static_cast<std::uint32_t>(i_Bytes[i + 1]) << 8;
        out += k_Alphabet[(v >> 18) & 63];
        out += k_Alphabet[(v >> 12) & 63];
        out += rest == 2 ? k_Alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

bool Base64::Decode(std::string_view i_Text, std::vector<std::uint8_t>& o_Bytes, std::string* o_Error) {
    o_Bytes.clear();
    o_Bytes.reserve(i_Text.size() / 4 * 3);
    std::uint32_t quad = 0;
    int filled = 0;  // characters of the current group of four
    int padding = 0; // '=' in the current group; only the last group may have them
    bool closed = false;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < i_Text.size(); ++i) {
        const char c = i_Text[i];
        const std::int8_t v = k_Table[static_cast<unsigned char>(c)];
        if (v == k_Skip) continue;
        ++characters;
        // closed is set once a padded group is complete; only whitespace may follow.
        if (closed) return Fail(o_Bytes, o_Error, "data after the padding at offset " + std::to_string(i));
        if (c == '=') {
            // Padding fills the third and fourth places of the final group only.
            if (filled < 2)
                return Fail(o_Bytes, o_Error, "padding '=' too early at offset " + std::to_string(i));
            ++padding;
        } else if (v == k_Bad) {
            return Fail(o_Bytes, o_Error,
                        "character " + std::to_string(static_cast<int>(static_cast<unsigned char>(c))) +
                            " at offset " + std::to_string(i) + " is not in the base64 alphabet");
        } else if (padding > 0) {
            return Fail(o_Bytes, o_Error, "data after the padding at offset " + std::to_string(i));
        }
        // Padding adds six zero bits, so the group still fills 24 bits and the shifts below hold
        // for it too.
        quad = (quad << 6) | static_cast<std::uint32_t>(c == '=' ? 0 : v);
        if (++filled < 4) continue;
        // Each '=' costs one output byte: "TQ==" has two, so only the top byte, 77, is written.
        o_Bytes.push_back(static_cast<std::uint8_t>(quad >> 16));
        if (padding < 2) o_Bytes.push_back(static_cast<std::uint8_t>(quad >> 8));
        if (padding < 1) o_Bytes.push_back(static_cast<std::uint8_t>(quad));
        closed = padding > 0;
        quad = 0;
        filled = 0;
    }
    if (filled != 0)
        return Fail(o_Bytes, o_Error,
                    "length " + std::to_string(characters) + " is not a multiple of 4 (missing padding?)");
    return true;
}

} // namespace th
