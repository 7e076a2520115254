/*
 * Turns the bytes of a WAV into interleaved float samples. ReadFile loads the whole file and
 * passes it to Parse, which walks the chunks, checks the format through ReadFormat, remembers
 * where the audio lies and, after the walk, converts it sample by sample with Decode. Faults go
 * through Fail, which throws with the name in front, so a caller gets either complete samples or
 * an exception.
 */
#include "platform/audio/WavReader.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace th {
namespace {

constexpr std::uint16_t k_FormatPcm = 1;
constexpr std::uint16_t k_FormatFloat = 3;
constexpr std::uint16_t k_FormatExtensible = 0xFFFE;

// WAV numbers are little-endian; building them from single bytes works on any host and at any
// alignment.
std::uint16_t U16(const std::uint8_t* i_P) { return std::uint16_t(i_P[0] | (i_P[1] << 8)); }
std::uint32_t U32(const std::uint8_t* i_P) {
    return std::uint32_t(i_P[0]) | (std::uint32_t(i_P[1]) << 8) | (std::uint32_t(i_P[2]) << 16) |
           (std::uint32_t(i_P[3]) << 24);
}

[[noreturn]] void Fail(const std::string& i_Name, const std::string& i_What) {
    throw std::runtime_error(i_Name + ": " + i_What);
}

// Unprintable bytes become '?', since the id ends up in error messages.
std::string ChunkId(const std::uint8_t* i_P) {
    std::string id(reinterpret_cast<const char*>(i_P), 4);
    for (char& c : id)
        if (c < 0x20 || c > 0x7E) c = '?';
    return id;
}

struct Format {
    std::uint16_t Tag = 0;
    int Channels = 0;
    std::uint32_t Rate = 0;
    int Bits = 0;
    int BlockAlign = 0;
};

Format ReadFormat(const std::uint8_t* i_P, std::uint32_t i_Size, const std::string& i_Name) {
    if (i_Size < 16) Fail(i_Name, "fmt chunk too short (" + std::to_string(i_Size) + " bytes, need 16)");
    Format f;
    f.Tag = U16(i_P);
    f.Channels = U16(i_P + 2);
    f.Rate = U32(i_P + 4);
    f.BlockAlign = U16(i_P + 12);
    f.Bits = U16(i_P + 14);
    // The extensible form keeps the real tag further in, so it is unwrapped before the checks
    // below.
    if (f.Tag == k_FormatExtensible) {
        if (i_Size < 40)
            Fail(i_Name, "extensible fmt chunk too short (" + std::to_string(i_Size) + " bytes, need 40)");
        // The sub-format GUID starts with the plain format tag.
        f.Tag = U16(i_P + 24);
    }
    if (f.Tag != k_FormatPcm && f.Tag != k_FormatFloat)
        Fail(i_Name, "unsupported format tag " + std::to_string(f.Tag) + " (only PCM and IEEE float)");
    const bool bitsOk = f.Tag == k_FormatPcm ? (f.Bits == 8 || f.Bits == 16 || f.Bits == 24 || f.Bits == 32)
                                             : (f.Bits == 32 || f.Bits == 64);
    if (!bitsOk)
        Fail(i_Name, "unsupported format: " + std::to_string(f.Bits) + "-bit " +
                         (f.Tag == k_FormatPcm ? "PCM" : "float"));
    if (f.Channels != 1 && f.Channels != 2)
        Fail(i_Name, "unsupported channel count " + std::to_string(f.Channels) + " (only mono or stereo)");
    if (f.Rate < 1000 || f.Rate > 384000) Fail(i_Name, "unsupported sample rate " + std::to_string(f.Rate));
    // Stereo 16-bit must give 2 * 16 / 8 = 4. Parse steps through samples by bit depth and divides
    // by this value, so the two have to agree; the check also rules out zero.
    if (f.BlockAlign != f.Channels * f.Bits / 8)
        Fail(i_Name, "block align " + std::to_string(f.BlockAlign) + " does not match " +
                         std::to_string(f.Channels) + " channels of " + std::to_string(f.Bits) + " bits");
    return f;
}

float Decode(const std::uint8_t* i_P, const Format& i_F) {
    if (i_F.Tag == k_FormatFloat) {
        float v = 0.0f;
        if (i_F.Bits == 32) {
            std::uint32_t u = U32(i_P);
            std::memcpy(&v, &u, 4);
        } else {
            std::uint64_t u = std::uint64_t(U32(i_P)) | (std::uint64_t(U32(i_P + 4)) << 32);
            double d = 0.0;
            std::memcpy(&d, &u, 8);
            v = float(d);
        }
        // A NaN or infinity would poison every mix it touches.
        return std::isfinite(v) ? v : 0.0f;
    }
    switch (i_F.Bits) {
        // The middle value 128 is silence: 0 gives -1, 128 gives 0 and 255 gives about 0.992.
        case 8: return (float(i_P[0]) - 128.0f) / 128.0f; // 8-bit WAV is unsigned
        case 16: return float(std::int16_t(U16(i_P))) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word, so the shift back down by 8 copies the
            // sign: FF FF FF becomes -1, not 16777215.
            std::int32_t s = std::int32_t(std::uint32_t(i_P[0]) << 8 | std::uint32_t(i_P[1]) << 16 |
                                          std::uint32_t(i_P[2]) << 24) >>
                             8;
            return float(s) / 8388608.0f;
        }
        default: return float(double(std::int32_t(U32(i_P))) / 2147483648.0);
    }
}

} // namespace

WavReader::Pcm WavReader::ReadFile(const std::filesystem::path& i_Path) {
    const std::string name = i_Path.string();
    std::ifstream in(i_Path, std::ios::binary);
    if (!in) Fail(name, "cannot open file");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) Fail(name, "read error");
    return Parse(bytes, name);
}

WavReader::Pcm WavReader::Parse(std::span<const std::uint8_t> i_Bytes, const std::string& i_Name) {
    const std::uint8_t* b = i_Bytes.data();
    const std::size_t size = i_Bytes.size();
    // Twelve bytes hold the RIFF id, the size and the form type; the length test comes first so
    // that the compares stay inside the data.
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0) Fail(i_Name, "not a RIFF file");
    if (std::memcmp(b + 8, "WAVE", 4) != 0)
        Fail(i_Name, "RIFF file is not WAVE (form type '" + ChunkId(b + 8) + "')");

    std::optional<Format> format;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t at = 12;
    // Walk every chunk; the RIFF size field is often wrong, so the file's real length rules.
    while (at + 8 <= size) {
        const std::string id = ChunkId(b + at);
        const std::uint32_t chunkSize = U32(b + at + 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees at + 8 <= size, so this cannot wrap below zero.
        const std::size_t present = size - body;
        if (chunkSize > present) {
            // Cut-off metadata after the audio is harmless; anything else means the audio is incomplete.
            if (format && data && id != "data" && id != "fmt ") break;
            Fail(i_Name, "truncated " + id + " chunk (header says " + std::to_string(chunkSize) + " bytes, " +
                             std::to_string(present) + " present)");
        }
        if (id == "fmt ") {
            if (format) Fail(i_Name, "more than one fmt chunk");
            format = ReadFormat(b + body, chunkSize, i_Name);
        } else if (id == "data" && !data) {
            // Only the position is kept, because the fmt chunk may come later; decoding waits
            // until the walk is over. The first data chunk counts and later ones are passed over.
            data = b + body;
            dataSize = chunkSize;
        }
        // A 5-byte chunk with its body at 20 puts the next header at 26. Without the pad byte the
        // walk would read ids one byte off.
        at = body + chunkSize + (chunkSize & 1u); // chunks are padded to even length
    }
    if (!format) Fail(i_Name, "no fmt chunk");
    if (!data) Fail(i_Name, "no data chunk");

    Pcm pcm;
    pcm.Channels = format->Channels;
    pcm.SampleRate = int(format->Rate);
    pcm.BitsPerSample = format->Bits;
    pcm.IsFloat = format->Tag == k_FormatFloat;
    // A trailing partial frame (some writers leave one) is dropped rather than refused.
    const std::size_t frames = dataSize / std::size_t(format->BlockAlign);
    const std::size_t bytesPerSample = std::size_t(format->Bits / 8);
    // Ten data bytes of 16-bit stereo make 10 / 4 = 2 whole frames, so 4 samples; the last two
    // bytes are left out.
    pcm.Samples.resize(frames * std::size_t(format->Channels));
    for (std::size_t i = 0; i < pcm.Samples.size(); ++i)
        pcm.Samples[i] = Decode(data + i * bytesPerSample, *format);
    return pcm;
}

} // namespace th
