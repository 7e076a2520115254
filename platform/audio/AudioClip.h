#pragma once
// A sound held in memory as float stereo at the mixer's rate, converted once at load.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace th {

/// Immutable once made, so the mixer thread reads it without locks. Shared through
/// std::shared_ptr<const AudioClip>: a clip lives while any channel or voice still holds it.
class AudioClip {
public:
    static constexpr int k_SampleRate = 48000;               ///< frames per second of every clip
    static constexpr int k_Channels = 2;                     ///< interleaved left, right
    static constexpr int k_MinSourceRate = 1000;             ///< lowest sample rate a WAV file may have
    static constexpr int k_MaxSourceRate = 384000;           ///< highest
    static constexpr std::size_t k_MaxFileBytes = 64u << 20; ///< largest WAV file LoadWav reads

    /// Loads a WAV file (FromWav); the name is the file's stem. Throws std::runtime_error naming
    /// the file and the fault.
    static std::shared_ptr<const AudioClip> LoadWav(const std::filesystem::path& i_Path);
    /// Decodes WAV bytes with SDL2's loader (PCM 8 to 32 bits, 32-bit float, A-law, mu-law and
    /// ADPCM, plain or extensible; up to 8 channels) and converts them with SDL2's audio
    /// conversion to float stereo at k_SampleRate: mono goes to both sides, more channels are mixed
    /// down, other rates are resampled. A file that is cut short (even by part of a frame), of an
    /// unsupported layout or a rate outside [k_MinSourceRate, k_MaxSourceRate] throws
    /// std::runtime_error starting with i_Name; non-finite float samples read as silence. Any
    /// thread: the one entry point for bytes from anywhere.
    static std::shared_ptr<const AudioClip> FromWav(std::span<const std::uint8_t> i_Bytes,
                                                    std::string i_Name);
    /// Wraps samples that are already interleaved stereo at k_SampleRate (an odd last sample is dropped).
    static std::shared_ptr<const AudioClip> FromStereo(std::string i_Name, std::vector<float> i_Samples);

    AudioClip(std::string i_Name, std::vector<float> i_StereoSamples);

    const std::string& Name() const { return m_Name; }
    /// Frames (one left and one right sample each).
    std::size_t FrameCount() const { return m_Samples.size() / k_Channels; }
    /// Individual samples, k_Channels per frame.
    std::size_t SampleCount() const { return m_Samples.size(); }
    double LengthSeconds() const { return double(FrameCount()) / k_SampleRate; }
    /// Interleaved stereo samples, SampleCount() of them.
    const float* Samples() const { return m_Samples.data(); }
    float Sample(std::size_t i_Frame, int i_Side) const {
        return m_Samples[i_Frame * k_Channels + std::size_t(i_Side)];
    }

private:
    std::string m_Name;
    std::vector<float> m_Samples;
};

} // namespace th
