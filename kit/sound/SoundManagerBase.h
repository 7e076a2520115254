#pragma once
// Three audio channels (music, game effects, interface effects) with the player's stored mute
// settings applied, and the operations that play on them.
#include <memory>
#include <string>

#include "kit/core/ExecutionOrderAttribute.h"
#include "kit/core/Singleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"

namespace VelmoraSDKSlim::SoundManagerV1 {

class SoundManager;

/// The mute settings live only in storage (the managers root's storage manager, which must be set;
/// else std::logic_error) and are read on each use. Playing on a channel that is not set throws
/// std::logic_error naming the field. Main thread only.
class SoundManagerBase : public Singleton<SoundManager> {
public:
    VELMORA_EXECUTION_ORDER(eExecutionOrder::SoundManager);

    th::Ref<th::AudioSource> MusicSource;
    th::Ref<th::AudioSource> SFXGameAudioSource;
    th::Ref<th::AudioSource> SFXUIAudioSource;
    /// Path under assets/ of the interface click ("sounds/click.wav").
    std::string UIClickSFX;

    /// Storage's "IsMusicMuted" / "IsSFXMuted", read and written on every access.
    bool IsMusicMuted() const;
    void SetIsMusicMuted(bool i_Value);
    bool IsSFXMuted() const;
    void SetIsSFXMuted(bool i_Value);

    /// Applies the stored settings to the channels.
    void OnCreatedEvent() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Subscribed to the game-reset event while enabled; does nothing.
    virtual void OnGameReset() {}
    /// Plays UIClickSFX once on the interface channel, loading it by its current path (cached by
    /// the audio system); a clip that cannot load is logged and nothing plays.
    virtual void PlayUIClickSound();
    /// Plays the clip once on the game-effects channel, over what is playing there; nothing when
    /// i_VolumeScale is 0 or less.
    virtual void PlaySFX(std::shared_ptr<const th::AudioClip> i_AudioClip, float i_VolumeScale);
    /// Makes the clip the music channel's clip, then PlayMusic().
    virtual void PlayMusic(std::shared_ptr<const th::AudioClip> i_AudioClip);
    /// Starts the music channel from the beginning of its clip.
    virtual void PlayMusic();
    virtual void ToggleMusicMute();
    /// Stores the setting, then applies the settings to the channels.
    virtual void SetMusicMute(bool i_IsMute);
    virtual void ToggleSFXMute();
    virtual void SetSFXMute(bool i_IsMute);

    /// Music channel muted as IsMusicMuted, both effect channels as IsSFXMuted; unset channels are skipped.
    void UpdateAudioSourcesMuteState();

    static void Reflect(th::Reflector<SoundManagerBase>& r);
};

} // namespace VelmoraSDKSlim::SoundManagerV1
