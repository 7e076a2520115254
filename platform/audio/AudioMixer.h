#pragma once
// Sums every channel of the mixer into an interleaved float stereo buffer.
#include "platform/audio/AudioChannel.h"

#include <cstddef>
#include <memory>

namespace th {

/// Owns the channels. Mix() runs on the audio thread (or a test), everything else on the main
/// thread; one small lock keeps them apart. Mix() does not allocate once channels exist.
/// Destroying the mixer turns every channel handle invalid; an AudioDevice on it must go first.
class AudioMixer {
public:
    static constexpr int k_SampleRate = AudioClip::k_SampleRate; ///< frames per second of the output
    static constexpr int k_Channels = AudioClip::k_Channels;     ///< interleaved left, right

    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// A new silent channel (volume 1, no clip). Main thread.
    AudioChannel CreateChannel();
    /// Same as i_Channel.Destroy(); a handle of another mixer is ignored.
    void DestroyChannel(AudioChannel& i_Channel);
    /// Channels currently alive.
    std::size_t ChannelCount() const;

    /// Overall linear gain, at least 0; default 1.
    void SetMasterVolume(float i_Volume);
    float MasterVolume() const;

    /// Writes i_Frames frames (2 floats each) of the mix into o_Out, clamped to [-1, 1], and advances
    /// every voice by i_Frames. The only thing that moves playback forward. Any thread.
    void Mix(float* o_Out, int i_Frames);

private:
    std::shared_ptr<detail::AudioMixerState> m_State;
};

} // namespace th
