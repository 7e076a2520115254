#pragma once
// A sound held in memory as float stereo at the mixer's rate, converted once at load.
#include "platform/audio/WavReader.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace th {

/// Immutable once made, so the mixer thread reads it without locks. Shared through
/// std::shared_ptr<const AudioClip>: a clip lives while any channel or voice still holds it.
class AudioClip {
public:
    static constexpr int k_SampleRate = 48000; ///< frames per second of every clip
    static constexpr int k_Channels = 2;       ///< interleaved left, right

    /// Loads a WAV file (see WavReader); the name is the file's stem. Throws std::runtime_error
    /// naming the file and the fault.
    static std::shared_ptr<const AudioClip> LoadWav(const std::filesystem::path& i_Path);
    /// Converts decoded samples: mono is copied to both sides, other rates are resampled linearly.
    static std::shared_ptr<const AudioClip> FromPcm(std::string i_Name, const WavReader::Pcm& i_Pcm);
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
