#pragma once
// Live editing: while the game runs it watches the files it plays from and brings each edit in.
//  - a level description (the descriptions folder) or a level template (templates/): the template is
//    rebuilt (from the description when that is the newer of the two) and, for the level being
//    played, the level starts again in place: same level, stored progress and counters untouched;
//    another level's template is brought up to date when that level next loads;
//  - a configuration asset (config/): read again into the same asset, so components that read it
//    at each use see the new values at the next frame;
//  - a scene file (scenes/): the scene, when it is the one loaded, loads again;
//  - the remote-config file: read again, and the settled remote values announced again.
// A broken edit changes nothing: the last good version keeps playing and the error (the same text
// as on standard error) shows over the game until the file is fixed. Main thread only.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace th {
template <class T> class Reflector;
class Engine;
class FileWatcher;
class GameObject;
class RectTransform;
class Text;
} // namespace th

struct LiveEditSettings {
    /// The assets folder the game reads.
    std::filesystem::path Assets;
    /// Where the level descriptions are (empty: next to the assets, tools/levels, when it exists).
    std::filesystem::path Descriptions;
    /// The --remote-config file, or empty.
    std::filesystem::path RemoteConfig;
};

class LiveEdit : public th::Component {
public:
    /// Puts a live editor on a persistent object of the engine, watching with i_Watcher (the
    /// platform's, or a test's), and makes the asset database build level templates from their
    /// descriptions when those are newer.
    static LiveEdit& Install(th::Engine& i_Engine, LiveEditSettings i_Settings,
                             std::unique_ptr<th::FileWatcher> i_Watcher);

    LiveEdit();
    ~LiveEdit() override;

    /// Takes the watcher's changes and brings them in.
    void Update() override;
    void OnDestroy() override;
    /// Brings in changed files (absolute paths, or relative to the working folder).
    void FilesChanged(const std::vector<std::filesystem::path>& i_Files);

    /// What is wrong with the edited files, one error a line; empty when every file is good.
    std::string ErrorText() const;
    /// The error label over the game (inactive while there is no error).
    th::Text* ErrorLabel() const;
    /// Level reloads done (each time the level being played started again in place).
    int LevelReloads() const { return m_LevelReloads; }
    /// Called after each reload in place of the level being played, with its level number.
    std::function<void(int i_Level)> OnLevelReloaded;
    /// Called after the remote-config file was read again and announced.
    std::function<void()> OnRemoteConfigAnnounced;

    const LiveEditSettings& Settings() const { return m_Settings; }

    /// Made in code only (Install): nothing of it is in a data file.
    static void Reflect(th::Reflector<LiveEdit>&) {}

private:
    enum class eKind { None, Description, Template, Config, Scene, RemoteConfig };
    eKind KindOf(const std::filesystem::path& i_File, std::string& o_AssetPath) const;
    void LevelChanged(const std::string& i_TemplatePath);
    void ConfigChanged(const std::string& i_AssetPath);
    void SceneChanged(const std::string& i_AssetPath);
    void RemoteConfigChanged();
    void PrepareLevel(int i_LevelIndex);
    bool ReloadTemplate(const std::string& i_TemplatePath);
    void SetError(const std::string& i_Key, const std::string& i_Error);
    void ShowErrors();
    void BuildOverlay();
    std::string CurrentLevelTemplate() const;
    bool IsLevel(const std::string& i_TemplatePath) const;

    LiveEditSettings m_Settings;
    std::unique_ptr<th::FileWatcher> m_Watcher;
    std::map<std::string, std::string> m_Errors; // by file, in the order of their names
    std::set<std::string> m_StaleLevels;         // template paths to rebuild when next loaded
    th::Ref<th::GameObject> m_Overlay;
    th::Ref<th::Text> m_Label;
    th::Ref<th::RectTransform> m_Panel;
    th::Ref<th::Object> m_HookedManager;
    int m_LevelReloads = 0;
    bool m_LevelAfterScene = false; // a scene was loaded again: see that a level is in it
    bool m_Strict = false;          // while reloading: a broken description fails the reload
};
