/*
 * Plays music and effects through three audio sources and keeps their mute flags in step with the
 * settings held in storage. A mute change is written to storage first, then read back and pushed
 * to the sources. Playing needs its source to be set and throws otherwise, while applying the
 * mutes skips unset sources.
 */
#include "kit/sound/SoundManagerBase.h"

#include <exception>
#include <stdexcept>

#include "kit/core/ManagerAccess.h"
#include "kit/gameflow/GameManagerBase.h"
#include "kit/sound/SoundManager.h"
#include "kit/storage/StorageManagerBase.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ErrorReport.h"
#include "platform/core/Log.h"

namespace VelmoraSDKSlim::SoundManagerV1 {

namespace {
using GameManagerV1::GameManagerBase;

// Turns an unset reference into an exception that names the field, for example "SoundManager:
// MusicSource is not set".
th::AudioSource& Require(const th::Ref<th::AudioSource>& i_Source, const char* i_Field) {
    if (th::AudioSource* s = i_Source.Get()) return *s;
    throw std::logic_error(std::string("SoundManager: ") + i_Field + " is not set");
}
} // namespace

void SoundManagerBase::Reflect(th::Reflector<SoundManagerBase>& r) {
    r.Base<Singleton<SoundManager>>()
        .Field("MusicSource", &SoundManagerBase::MusicSource)
        .Field("SFXGameAudioSource", &SoundManagerBase::SFXGameAudioSource)
        .Field("SFXUIAudioSource", &SoundManagerBase::SFXUIAudioSource)
        .Field("UIClickSFX", &SoundManagerBase::UIClickSFX);
}

bool SoundManagerBase::IsMusicMuted() const { return RootStorage().IsMusicMuted(); }
// Writes storage only: the music channel keeps its old mute flag until
// UpdateAudioSourcesMuteState() runs, which SetMusicMute() takes care of.
void SoundManagerBase::SetIsMusicMuted(bool i_Value) { RootStorage().SetIsMusicMuted(i_Value); }
bool SoundManagerBase::IsSFXMuted() const { return RootStorage().IsSFXMuted(); }
void SoundManagerBase::SetIsSFXMuted(bool i_Value) { RootStorage().SetIsSFXMuted(i_Value); }

void SoundManagerBase::OnCreatedEvent() {
    Singleton<SoundManager>::OnCreatedEvent();
    UpdateAudioSourcesMuteState();
}

void SoundManagerBase::OnEnable() {
    Singleton<SoundManager>::OnEnable();
    GameManagerBase::OnGameReset.Add(this, &SoundManagerBase::OnGameReset);
}

void SoundManagerBase::OnDisable() {
    Singleton<SoundManager>::OnDisable();
    // Must name the same object and method as the Add in OnEnable(), or the subscription would
    // outlast the enabled period.
    GameManagerBase::OnGameReset.Remove(this, &SoundManagerBase::OnGameReset);
}

void SoundManagerBase::PlayUIClickSound() {
    // Resolved outside the try block, so an unset channel throws to the caller while a clip that
    // fails to load is only logged.
    th::AudioSource& channel = Require(SFXUIAudioSource, "SFXUIAudioSource");
    // Looked up on every click (the audio system caches by path), so a changed UIClickSFX is heard.
    std::shared_ptr<const th::AudioClip> clip;
    try {
        clip = th::AudioSystem::Of(GetEngine()).LoadClip(UIClickSFX);
    } catch (const std::exception& e) {
        th::ErrorReport::Error("SoundManager: UIClickSFX: ", e.what());
        return;
    }
    channel.PlayOneShot(std::move(clip), 1.0f);
}

void SoundManagerBase::PlaySFX(std::shared_ptr<const th::AudioClip> i_AudioClip, float i_VolumeScale) {
    // Comes before the channel check, so a silent call does nothing even when the channel is
    // unset.
    if (i_VolumeScale <= 0) return;
    Require(SFXGameAudioSource, "SFXGameAudioSource").PlayOneShot(std::move(i_AudioClip), i_VolumeScale);
}

void SoundManagerBase::PlayMusic(std::shared_ptr<const th::AudioClip> i_AudioClip) {
    Require(MusicSource, "MusicSource").SetClip(std::move(i_AudioClip));
    // Virtual call, so an override of the parameterless PlayMusic() also takes effect here.
    PlayMusic();
}

void SoundManagerBase::PlayMusic() { Require(MusicSource, "MusicSource").Play(); }

void SoundManagerBase::ToggleMusicMute() { SetMusicMute(!IsMusicMuted()); }

void SoundManagerBase::SetMusicMute(bool i_IsMute) {
    // Has to come first, since the update below reads the setting back from storage.
    SetIsMusicMuted(i_IsMute);
    UpdateAudioSourcesMuteState();
}

void SoundManagerBase::ToggleSFXMute() { SetSFXMute(!IsSFXMuted()); }

void SoundManagerBase::SetSFXMute(bool i_IsMute) {
    SetIsSFXMuted(i_IsMute);
    UpdateAudioSourcesMuteState();
}

void SoundManagerBase::UpdateAudioSourcesMuteState() {
    // Both settings are read before a channel is touched, so a missing storage manager throws with
    // the channels unchanged.
    const bool music = IsMusicMuted();
    const bool sfx = IsSFXMuted();
    if (th::AudioSource* s = MusicSource.Get()) s->SetMute(music);
    if (th::AudioSource* s = SFXGameAudioSource.Get()) s->SetMute(sfx);
    if (th::AudioSource* s = SFXUIAudioSource.Get()) s->SetMute(sfx);
}

} // namespace VelmoraSDKSlim::SoundManagerV1
