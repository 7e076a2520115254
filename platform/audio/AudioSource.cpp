/*
 * Drives one mixer channel from a component's lifecycle and its reflected fields. Channel()
 * creates the channel on first need and copies the current settings into it; from then on the
 * setters update both field and channel. Clip holds a path while m_Clip holds the loaded sound,
 * and Awake() turns the first into the second before OnEnable() may play it.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <exception>

#include "platform/assets/Reflection.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/ErrorReport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace th {

AudioSource::~AudioSource() {
    // A component destroyed without its hooks (never awoken) still frees its channel.
    m_Channel.Destroy();
}

void AudioSource::Reflect(Reflector<AudioSource>& r) {
    r.Field("Clip", &AudioSource::Clip)
        .Field("Volume", &AudioSource::Volume)
        .Field("Loop", &AudioSource::Loop)
        .Field("Mute", &AudioSource::Mute)
        .Field("PlayOnAwake", &AudioSource::PlayOnAwake);
}

AudioChannel& AudioSource::Channel() {
    if (!m_HasChannel) {
        m_Channel = AudioSystem::Of(GetEngine()).Mixer().CreateChannel();
        m_HasChannel = true;
        m_Channel.SetVolume(Volume);
        m_Channel.SetLoop(Loop);
        m_Channel.SetMute(Mute);
        m_Channel.SetClip(m_Clip);
    }
    return m_Channel;
}

void AudioSource::Preload() {
    Component::Preload();
    if (!Clip.empty()) AudioSystem::Of(GetEngine()).LoadClip(Clip);
}

void AudioSource::Awake() {
    Component::Awake();
    // A sound already held in m_Clip is kept; a path that fails to load is cleared.
    if (!Clip.empty() && !m_Clip) {
        const std::string path = Clip; // a copy: SetClip rewrites the field
        if (!SetClip(path)) Clip.clear();
    }
    Channel();
}

void AudioSource::OnEnable() {
    Component::OnEnable();
    // Runs on every enable, so re-enabling starts the clip again from its first frame.
    if (PlayOnAwake) Play();
}

void AudioSource::OnDisable() {
    Component::OnDisable();
    Stop();
}

void AudioSource::OnDestroy() {
    Component::OnDestroy();
    // m_HasChannel stays true, so a later Play() reaches the dead handle instead of creating a new
    // channel.
    m_Channel.Destroy();
}

void AudioSource::Play() {
    if (!m_Clip) return;
    Channel().Play();
}

void AudioSource::Stop() {
    if (m_HasChannel) m_Channel.Stop();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> i_Clip, float i_VolumeScale) {
    if (!i_Clip) return;
    Channel().PlayOneShot(std::move(i_Clip), i_VolumeScale);
}

bool AudioSource::IsPlaying() const { return m_HasChannel && m_Channel.IsPlaying(); }

void AudioSource::SetMute(bool i_Mute) {
    Mute = i_Mute;
    if (m_HasChannel) m_Channel.SetMute(i_Mute);
}

void AudioSource::SetVolume(float i_Volume) {
    // Clamped here as well, so the field shows the gain the channel uses.
    Volume = std::clamp(i_Volume, 0.0f, 1.0f);
    if (m_HasChannel) m_Channel.SetVolume(Volume);
}

void AudioSource::SetLoop(bool i_Loop) {
    Loop = i_Loop;
    if (m_HasChannel) m_Channel.SetLoop(i_Loop);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> i_Clip) {
    m_Clip = std::move(i_Clip);
    // A clip given by pointer has no path, so the old one must not linger.
    Clip.clear();
    if (m_HasChannel) m_Channel.SetClip(m_Clip);
}

bool AudioSource::SetClip(const std::string& i_Path) {
    try {
        // LoadClip() runs before anything is assigned, so if it throws, the previous clip and path
        // remain.
        SetClip(AudioSystem::Of(GetEngine()).LoadClip(i_Path));
        // Must follow the call above, which empties Clip.
        Clip = i_Path;
        return true;
    } catch (const std::exception& e) {
        ErrorReport::Error("AudioSource '", GetGameObject().Path(), "': ", e.what());
        return false;
    }
}

void RegisterAudioTypes() { TypeRegistry::Instance().RegisterComponent<AudioSource>("AudioSource"); }

} // namespace th
