#pragma once
// A scene component that plays sound through one channel of the engine's mixer (AudioSystem).
#include <memory>
#include <string>

#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace th {

template <class T> class Reflector;

/// The channel is made on first use and destroyed with the component (it falls silent at once).
/// The fields are the authored values, applied when the component awakes; at run time use the
/// setters, which keep field and channel in step. Disabling the component stops it.
/// Main thread only.
class AudioSource : public Component {
public:
    /// Path of a WAV under assets/ ("sounds/music_loop.wav"); empty for none. Loaded through the
    /// AudioSystem's cache at creation; a clip that fails to load is logged and leaves no clip.
    std::string Clip;
    /// Linear gain in [0, 1].
    float Volume = 1;
    bool Loop = false;
    /// A muted source keeps playing silently.
    bool Mute = false;
    /// Start the clip whenever the component becomes enabled.
    bool PlayOnAwake = true;

    ~AudioSource() override;

    static void Reflect(Reflector<AudioSource>& r);

    /// Loads the clip into the audio system's cache while the scene is read, so that Awake (at
    /// the scene's activation) finds it ready.
    void Preload() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Starts the clip from its beginning; nothing without a clip.
    void Play();
    /// Stops the clip and every one-shot.
    void Stop();
    /// Plays a clip once over whatever is sounding, at Volume times i_VolumeScale.
    void PlayOneShot(std::shared_ptr<const AudioClip> i_Clip, float i_VolumeScale = 1.0f);
    /// The clip or a one-shot is sounding (muted counts).
    bool IsPlaying() const;

    void SetMute(bool i_Mute);
    bool IsMuted() const { return Mute; }
    void SetVolume(float i_Volume);
    void SetLoop(bool i_Loop);
    /// Replaces the clip (stopping the current one); Clip then names no file.
    void SetClip(std::shared_ptr<const AudioClip> i_Clip);
    /// Loads the clip at a path under assets/ and makes it the clip; false (logged) when it fails.
    bool SetClip(const std::string& i_Path);
    const std::shared_ptr<const AudioClip>& GetClip() const { return m_Clip; }

    /// The underlying channel (made on first use).
    AudioChannel& Channel();

private:
    std::shared_ptr<const AudioClip> m_Clip;
    AudioChannel m_Channel;
    bool m_HasChannel = false;
};

/// Registers the audio components with the type registry (idempotent). Main thread.
void RegisterAudioTypes();

} // namespace th
