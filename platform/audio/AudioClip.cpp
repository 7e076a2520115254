#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace th {

AudioClip::AudioClip(std::string i_Name, std::vector<float> i_StereoSamples)
    : m_Name(std::move(i_Name)), m_Samples(std::move(i_StereoSamples)) {
    m_Samples.resize(m_Samples.size() / k_Channels * k_Channels);
}

std::shared_ptr<const AudioClip> AudioClip::LoadWav(const std::filesystem::path& i_Path) {
    return FromPcm(i_Path.stem().string(), WavReader::ReadFile(i_Path));
}

std::shared_ptr<const AudioClip> AudioClip::FromStereo(std::string i_Name, std::vector<float> i_Samples) {
    return std::make_shared<const AudioClip>(std::move(i_Name), std::move(i_Samples));
}

std::shared_ptr<const AudioClip> AudioClip::FromPcm(std::string i_Name, const WavReader::Pcm& i_Pcm) {
    const std::size_t inFrames = i_Pcm.FrameCount();
    const std::size_t inChannels = std::size_t(i_Pcm.Channels);
    auto at = [&](std::size_t i_Frame, std::size_t i_Side) {
        return i_Pcm.Samples[i_Frame * inChannels + (inChannels == 2 ? i_Side : 0)];
    };
    std::vector<float> out;
    if (inFrames > 0 && i_Pcm.SampleRate == k_SampleRate) {
        out.resize(inFrames * k_Channels);
        for (std::size_t f = 0; f < inFrames; ++f)
            for (std::size_t s = 0; s < 2; ++s) out[f * 2 + s] = at(f, s);
    } else if (inFrames > 0) {
        const double step = double(i_Pcm.SampleRate) / k_SampleRate; // source frames per output frame
        const auto outFrames = std::size_t(std::llround(double(inFrames) / step));
        out.resize(outFrames * k_Channels);
        for (std::size_t f = 0; f < outFrames; ++f) {
            const double pos = double(f) * step;
            const auto i0 = std::min(std::size_t(pos), inFrames - 1);
            const std::size_t i1 = std::min(i0 + 1, inFrames - 1);
            const auto t = float(pos - double(i0));
            for (std::size_t s = 0; s < 2; ++s) out[f * 2 + s] = at(i0, s) + (at(i1, s) - at(i0, s)) * t;
        }
    }
    return FromStereo(std::move(i_Name), std::move(out));
}

} // namespace th
