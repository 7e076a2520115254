#pragma once
// Muting every sound around a full-screen ad. Part of the kit's Utils helpers.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"

namespace VelmoraSDKSlim::Utils {

/// Mutes every active, enabled source of the current engine that is playing and not muted, and
/// remembers them (replacing the previous list). Main thread.
void MuteAllAudioSources();
/// Unmutes the remembered sources that still exist; the list is kept. Sources that were muted
/// before the mute-all were never in it and stay muted. Nothing before any mute-all.
void UnMuteAllAudioSources();
/// The sources the last mute-all silenced.
const std::vector<th::Ref<th::AudioSource>>& MutedAudioSources();

} // namespace VelmoraSDKSlim::Utils
