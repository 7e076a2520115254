#pragma once
// Builds WAV files byte by byte, so tests can write both good and broken ones.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace th::test {

using Bytes = std::vector<std::uint8_t>;

inline void PutU16(Bytes& o_B, unsigned i_V) {
    o_B.push_back(std::uint8_t(i_V));
    o_B.push_back(std::uint8_t(i_V >> 8));
}
inline void PutU32(Bytes& o_B, std::uint32_t i_V) {
    PutU16(o_B, i_V & 0xFFFF);
    PutU16(o_B, i_V >> 16);
}
inline void PutTag(Bytes& o_B, const char* i_Tag) { o_B.insert(o_B.end(), i_Tag, i_Tag + 4); }

/// A chunk with its real size, padded to even length.
inline Bytes Chunk(const char* i_Id, const Bytes& i_Body) {
    Bytes b;
    PutTag(b, i_Id);
    PutU32(b, std::uint32_t(i_Body.size()));
    b.insert(b.end(), i_Body.begin(), i_Body.end());
    if (i_Body.size() & 1) b.push_back(0);
    return b;
}

/// A 16-byte fmt body (or the 40-byte extensible one, which carries i_Tag as its sub-format).
inline Bytes FmtBody(unsigned i_Tag, unsigned i_Channels, std::uint32_t i_Rate, unsigned i_Bits,
                     bool i_Extensible = false) {
    Bytes b;
    PutU16(b, i_Extensible ? 0xFFFE : i_Tag);
    PutU16(b, i_Channels);
    PutU32(b, i_Rate);
    PutU32(b, i_Rate * i_Channels * i_Bits / 8);
    PutU16(b, i_Channels * i_Bits / 8);
    PutU16(b, i_Bits);
    if (i_Extensible) {
        PutU16(b, 22);
        PutU16(b, i_Bits);
        PutU32(b, i_Channels == 1 ? 0x4 : 0x3);
        PutU16(b, i_Tag);
        const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        b.insert(b.end(), guidTail, guidTail + 14);
    }
    return b;
}

/// "RIFF" size "WAVE" followed by the given chunks.
inline Bytes Riff(std::initializer_list<Bytes> i_Chunks, const char* i_Form = "WAVE") {
    Bytes body;
    PutTag(body, i_Form);
    for (const Bytes& c : i_Chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b;
    PutTag(b, "RIFF");
    PutU32(b, std::uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

/// Writes the bytes to i_Name inside the scratch folder and returns the file's path.
inline std::filesystem::path WriteFile(const TempDir& i_Dir, const std::string& i_Name,
                                       const Bytes& i_Bytes) {
    const auto p = i_Dir / i_Name;
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(i_Bytes.data()), std::streamsize(i_Bytes.size()));
    return p;
}

} // namespace th::test
