#pragma once
// The engine's audio: one mixer shared by every AudioSource, and the clips they play, loaded once.
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/ProgramFolders.h"

namespace th {

class Engine;

/// Owns the AudioMixer of an engine; the app attaches an AudioDevice to Mixer() (and must drop it
/// before the engine goes), tests read the mix with Mixer().Mix(). Lives as long as the engine.
/// Main thread, except that the mixer itself may be pulled from the audio thread.
class AudioSystem : public EngineSystem {
public:
    /// i_Root: the folder clip paths are relative to.
    explicit AudioSystem(std::filesystem::path i_Root = ProgramFolders::PackagedAssets());

    /// The engine's audio system, created on first use; its root follows the engine's asset
    /// database when there is one, else the packaged assets folder.
    static AudioSystem& Of(Engine& i_Engine);

    AudioMixer& Mixer() { return m_Mixer; }

    void SetRoot(std::filesystem::path i_Root) { m_Root = std::move(i_Root); }
    const std::filesystem::path& Root() const { return m_Root; }

    /// The WAV clip at a path relative to the root ("sounds/click.wav"), loaded once and cached.
    /// Throws std::runtime_error naming the path when it leaves the root, is missing or is not a
    /// readable WAV; nothing is cached then.
    std::shared_ptr<const AudioClip> LoadClip(const std::string& i_Path);
    /// Puts a clip made in code under a path, as if loaded from it.
    void AddClip(const std::string& i_Path, std::shared_ptr<const AudioClip> i_Clip);
    std::size_t CachedClipCount() const { return m_Clips.size(); }

private:
    std::filesystem::path m_Root;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> m_Clips;
    // Declared last: destroyed first, while the clips it may still hold are alive either way.
    AudioMixer m_Mixer;
};

} // namespace th
