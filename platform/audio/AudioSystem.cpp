/*
 * Hands out the engine's shared AudioSystem and keeps its clips in a map, so a path is read from
 * disk once. Of creates the system on first call; LoadClip and AddClip share one key form, so
 * different spellings of a path meet in the same entry.
 */
#include "platform/audio/AudioSystem.h"

#include <stdexcept>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"

namespace th {

namespace fs = std::filesystem;

namespace {
// Clip paths come from data files: keep them inside the root, as the asset database does.
std::string NormaliseClipPath(const std::string& i_Path) {
    fs::path p = fs::path(i_Path).lexically_normal();
    // Normalising comes first, so "sounds/../click.wav" becomes "click.wav" and passes, while
    // "sounds/../../x.wav" becomes "../x.wav" and is refused.
    if (i_Path.empty() || p.is_absolute() || p.empty() || *p.begin() == "..")
        throw std::runtime_error("audio clip '" + i_Path +
                                 "': clip paths are relative to the assets folder and stay inside it");
    return p.generic_string();
}
} // namespace

AudioSystem::AudioSystem(fs::path i_Root) : m_Root(std::move(i_Root)) {}

AudioSystem& AudioSystem::Of(Engine& i_Engine) {
    if (AudioSystem* s = i_Engine.FindSystem<AudioSystem>()) return *s;
    if (AssetDatabase* db = i_Engine.FindSystem<AssetDatabase>())
        return i_Engine.AddSystem<AudioSystem>(db->Root());
    return i_Engine.AddSystem<AudioSystem>();
}

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(const std::string& i_Path) {
    const std::string key = NormaliseClipPath(i_Path);
    if (auto it = m_Clips.find(key); it != m_Clips.end()) return it->second;
    std::shared_ptr<const AudioClip> clip;
    try {
        clip = AudioClip::LoadWav(m_Root / key);
    } catch (const std::exception& e) { throw std::runtime_error("audio clip '" + key + "': " + e.what()); }
    m_Clips.emplace(key, clip);
    return clip;
}

void AudioSystem::AddClip(const std::string& i_Path, std::shared_ptr<const AudioClip> i_Clip) {
    // Replaces an earlier entry; sources holding the old clip keep it through their own pointer.
    m_Clips[NormaliseClipPath(i_Path)] = std::move(i_Clip);
}

} // namespace th
