#include "kit/sound/AudioUtils.h"

#include "platform/core/Engine.h"

namespace VelmoraSDKSlim::Utils {

namespace {
std::vector<th::Ref<th::AudioSource>> m_AudioSources;
}

void MuteAllAudioSources() {
    th::Engine* engine = th::Engine::Current();
    if (!engine) return;
    std::vector<th::Ref<th::AudioSource>> playing;
    for (th::AudioSource* s : engine->FindObjectsOfType<th::AudioSource>())
        if (s->IsActiveAndEnabled() && s->IsPlaying() && !s->IsMuted()) playing.emplace_back(s);
    m_AudioSources = std::move(playing);
    for (const auto& s : m_AudioSources) s->SetMute(true);
}

void UnMuteAllAudioSources() {
    for (const auto& s : m_AudioSources)
        if (th::AudioSource* live = s.Get()) live->SetMute(false);
}

const std::vector<th::Ref<th::AudioSource>>& MutedAudioSources() { return m_AudioSources; }

} // namespace VelmoraSDKSlim::Utils
