#pragma once
// A handle to one channel of an AudioMixer: a main voice (clip, loop) plus overlapping one-shots.
#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <memory>

namespace th {

namespace detail {
struct AudioMixerState;
}

/// Copyable handle (mixer, slot index, generation); the mixer owns the channel itself.
/// Once Destroy() runs on any copy, or the mixer is gone, every copy reads as invalid: setters do
/// nothing, getters return defaults, IsPlaying() is false. Main thread; each call briefly takes
/// the mixer's lock, so calls are safe while the audio thread mixes.
class AudioChannel {
public:
    /// One-shots that can sound at once on a channel; a further one replaces the longest-playing.
    static constexpr int k_MaxOneShots = 16;

    /// An invalid handle.
    AudioChannel() = default;

    /// The channel still exists in a living mixer.
    bool IsValid() const;
    /// Frees the channel: it falls silent at once and every copy of the handle turns invalid.
    void Destroy();

    /// The clip Play() starts. Changing it stops the main voice (one-shots play on).
    void SetClip(std::shared_ptr<const AudioClip> i_Clip);
    std::shared_ptr<const AudioClip> Clip() const;
    /// Linear gain in [0, 1] (clamped) over the main voice and every one-shot; default 1.
    void SetVolume(float i_Volume);
    float Volume() const;
    /// Whether the main voice wraps to the start at its end; read live while playing. Default false.
    void SetLoop(bool i_Loop);
    bool Loop() const;
    /// A muted channel keeps playing silently: positions advance, IsPlaying() stays true.
    void SetMute(bool i_Mute);
    bool IsMuted() const;

    /// Starts the clip from its first frame, replacing whatever the main voice played. No clip: nothing.
    void Play();
    /// Stops the main voice and every one-shot, and clears a pause.
    void Stop();
    /// Holds the main voice and the one-shots where they are; IsPlaying() reads false meanwhile.
    void Pause();
    void UnPause();
    bool IsPaused() const;
    /// Plays a clip once over whatever is sounding, at the channel volume times i_VolumeScale (negative
    /// counts as 0). Null clip: nothing.
    void PlayOneShot(std::shared_ptr<const AudioClip> i_Clip, float i_VolumeScale = 1.0f);
    /// The main voice or any one-shot is sounding (muted counts, paused does not).
    bool IsPlaying() const;
    /// Main voice position in frames since its start (wraps when looping); 0 when stopped.
    std::size_t PlaybackFrame() const;
    /// Main voice position in seconds.
    double Time() const { return double(PlaybackFrame()) / AudioClip::k_SampleRate; }

    bool operator==(const AudioChannel& i_Other) const;

private:
    friend class AudioMixer;
    AudioChannel(std::weak_ptr<detail::AudioMixerState> i_Mixer, std::uint32_t i_Index,
                 std::uint32_t i_Generation);
    template <class R, class F> R Access(R i_Fallback, F&& i_Fn) const;

    std::weak_ptr<detail::AudioMixerState> m_Mixer;
    std::uint32_t m_Index = 0;
    std::uint32_t m_Generation = 0;
};

} // namespace th
