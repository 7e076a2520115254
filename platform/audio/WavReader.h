#pragma once
// RIFF/WAVE reader: PCM 8/16/24/32-bit and IEEE float 32/64, mono or stereo, plain or
// WAVE_FORMAT_EXTENSIBLE. Samples come out as floats at the file's own rate and channel count.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace th {

class WavReader {
public:
    /// Decoded samples in the file's own layout.
    struct Pcm {
        int Channels = 0;           ///< 1 or 2
        int SampleRate = 0;         ///< frames per second
        int BitsPerSample = 0;      ///< as stored in the file
        bool IsFloat = false;       ///< IEEE float in the file (else integer PCM)
        std::vector<float> Samples; ///< interleaved, integer PCM scaled to [-1, 1)
        std::size_t FrameCount() const { return Channels > 0 ? Samples.size() / std::size_t(Channels) : 0; }
    };

    /// Reads and decodes a file. Throws std::runtime_error naming the file and the fault.
    static Pcm ReadFile(const std::filesystem::path& i_Path);
    /// Decodes bytes already in memory; i_Name is used in error messages.
    static Pcm Parse(std::span<const std::uint8_t> i_Bytes, const std::string& i_Name);
};

} // namespace th
