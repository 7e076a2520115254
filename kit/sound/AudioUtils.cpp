/*
 * Mutes the sources that are playing and later unmutes those same ones, using one list shared by
 * both calls and held as references that notice a destroyed source.
 */
#include "kit/sound/AudioUtils.h"

#include "platform/core/Engine.h"

namespace VelmoraSDKSlim::Utils {

namespace {
// The sources the last mute-all silenced, for the unmute after the ad.
std::vector<th::Ref<th::AudioSource>> g_MutedSources;
} // namespace

void MuteAllAudioSources() {
    th::Engine* engine = th::Engine::Current();
    if (!engine) return;
    // Reset after the engine check, so a call without an engine keeps the earlier list.
    g_MutedSources.clear();
    for (th::AudioSource* s : engine->FindObjectsOfType<th::AudioSource>()) {
        if (!s->IsActiveAndEnabled() || !s->IsPlaying() || s->IsMuted()) continue;
        s->SetMute(true);
        g_MutedSources.emplace_back(s);
    }
}

void UnMuteAllAudioSources() {
    for (const auto& s : g_MutedSources)
        if (th::AudioSource* live = s.Get()) live->SetMute(false);
}

const std::vector<th::Ref<th::AudioSource>>& MutedAudioSources() { return g_MutedSources; }

} // namespace VelmoraSDKSlim::Utils
