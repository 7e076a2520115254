/*
 * Applies edits to level descriptions, templates, configuration, scenes and the remote config file
 * while the game runs. Install makes a persistent component and gives the asset database a
 * document source that can build a template from a description. From then on Update polls the
 * watcher and FilesChanged sorts the changed paths by kind and hands them to the matching handler.
 * A loaded level that is not being played is marked stale until PrepareLevel reloads it. Failures
 * are kept by asset path and drawn in an overlay, and a strict flag decides whether a bad
 * description throws or falls back to the template on disk.
 */
#include "game/liveedit/LiveEdit.h"

#include <algorithm>

#include "game/config/GameConfig.h"
#include "game/flow/GameManager.h"
#include "game/input/InputManager.h"
#include "game/levels/LevelBuilder.h"
#include "kit/remoteconfig/RemoteConfigSource.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "kit/storage/StorageManagerBase.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/ErrorReport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/watch/FileWatcher.h"

namespace fs = std::filesystem;

namespace {

// Gives two spellings of one file the same path, since the folder tests below compare paths as
// text. weakly_canonical accepts a path whose last parts do not exist, so a deleted file still
// resolves; on an error the path is only tidied lexically.
fs::path Resolved(const fs::path& i_Path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(i_Path, ec), ec);
    return ec ? i_Path.lexically_normal() : p;
}

// i_File under i_Folder: its path relative to the folder ("templates/Level1.json"), else empty.
std::string Inside(const fs::path& i_Folder, const fs::path& i_File) {
    if (i_Folder.empty()) return {};
    const fs::path rel = i_File.lexically_relative(i_Folder);
    // A file elsewhere yields a path that climbs out: /g/tools/a.json seen from /g/assets is
    // ../tools/a.json, so it counts as outside.
    if (rel.empty() || *rel.begin() == ".." || rel.is_absolute()) return {};
    // Forward slashes on every platform, because callers test for prefixes such as "templates/".
    return rel.generic_string();
}

fs::file_time_type WriteTime(const fs::path& i_File) {
    std::error_code ec;
    const auto t = fs::last_write_time(i_File, ec);
    // An unreadable time counts as the oldest possible, so a description wins over a template that
    // does not exist yet.
    return ec ? fs::file_time_type::min() : t;
}

// A file as the designer named it: relative to the working folder when it is under it.
std::string DisplayName(const fs::path& i_File) {
    std::error_code ec;
    const std::string rel = Inside(Resolved(fs::current_path(ec)), i_File);
    return rel.empty() ? i_File.string() : rel;
}

// The game manager when a scene has one (asking for the instance would make one).
GameManager* Manager() { return GameManager::IsInstanceNull() ? nullptr : GameManager::Instance(); }

constexpr int k_OverlaySortingOrder = 30000; // over every canvas of the game

} // namespace

LiveEdit::LiveEdit() = default;
LiveEdit::~LiveEdit() = default; // here, where the watcher is a complete type

LiveEdit& LiveEdit::Install(th::Engine& i_Engine, LiveEditSettings i_Settings,
                            std::unique_ptr<th::FileWatcher> i_Watcher) {
    // The folders are resolved once here because KindOf compares them with resolved file paths; an
    // unresolved one would match nothing reached through a link or a relative path.
    i_Settings.Assets = Resolved(i_Settings.Assets);
    // With no folder given, assets in /g/assets pair with /g/tools/levels, if that folder exists.
    // Otherwise the setting stays empty and no level is built from a description.
    if (i_Settings.Descriptions.empty()) {
        std::error_code ec;
        const fs::path beside = i_Settings.Assets.parent_path() / "tools" / "levels";
        if (fs::is_directory(beside, ec)) i_Settings.Descriptions = beside;
    }
    if (!i_Settings.Descriptions.empty()) i_Settings.Descriptions = Resolved(i_Settings.Descriptions);
    if (!i_Settings.RemoteConfig.empty()) i_Settings.RemoteConfig = Resolved(i_Settings.RemoteConfig);

    th::GameObject* host = i_Engine.CreateObject("LiveEdit");
    i_Engine.MarkPersistent(host);
    LiveEdit& live = *host->AddComponent<LiveEdit>();
    live.m_Settings = std::move(i_Settings);
    live.m_Watcher = std::move(i_Watcher);
    const LiveEditSettings& s = live.m_Settings;
    // Watching is optional: without a working watcher the document source below is still set, so
    // newer descriptions are still built when their templates load.
    if (live.m_Watcher) {
        std::vector<fs::path> folders{s.Assets};
        if (!s.Descriptions.empty()) folders.push_back(s.Descriptions);
        // The watcher takes folders, so the parent is watched and KindOf picks the one file out of
        // it.
        if (!s.RemoteConfig.empty()) folders.push_back(s.RemoteConfig.parent_path());
        if (!live.m_Watcher->Reports())
            th::ErrorReport::Warning("--watch: ", live.m_Watcher->Problem(), "; no edit is seen");
        else
            for (auto& f : folders)
                if (!live.m_Watcher->WatchFolder(f))
                    th::ErrorReport::Warning("--watch: ", live.m_Watcher->Problem(),
                                             "; edits there are not seen");
    }

    // A level whose description is newer than its template is built from the description. At a
    // live reload a broken description is an error (the level playing stays); at a first load the
    // template on disk stands in and the error shows.
    th::AssetDatabase& db = th::AssetDatabase::Of(i_Engine);
    // The callback holds plain references to this component and the database, so it must be taken
    // out before the component goes; OnDestroy does that. Returning nullopt leaves the database to
    // read the file on disk.
    db.SetDocumentSource([&live, &db](const std::string& i_Path) -> std::optional<th::Json> {
        const LiveEditSettings& st = live.m_Settings;
        if (st.Descriptions.empty() || i_Path.rfind("templates/", 0) != 0) return std::nullopt;
        const fs::path name = fs::path(i_Path).filename();
        const fs::path description = st.Descriptions / name;
        std::error_code ec;
        if (!fs::is_regular_file(description, ec)) return std::nullopt;
        // On equal times the template on disk is used; the description has to be strictly newer.
        if (WriteTime(description) <= WriteTime(db.Root() / i_Path)) return std::nullopt;
        const GameConfig* config = GameConfig::Instance();
        try {
            // A template can load before the game configuration does, in which case the ratio is
            // read straight from the file.
            const double ratio = config ? config->GamePlay.BloodToFloorRatio
                                        : LevelBuilder::ReadBloodRatio(db.Root() / "config/GameConfig.json");
            const LevelBuilder::Result r =
                LevelBuilder::BuildFile(description, ratio, DisplayName(description));
            // Going through the dumped text gives the same document as loading a template file
            // with that content, and turns the builder's ordered json into the engine's type.
            return th::Json::parse(LevelBuilder::Dump(r.Template));
        } catch (const LevelBuilder::Error& e) {
            // Rethrown as AssetError because that is the type ReloadTemplate catches.
            if (live.m_Strict) throw th::AssetError(e.what());
            live.SetError(i_Path, e.what());
            return std::nullopt;
        }
    });
    return live;
}

void LiveEdit::OnDestroy() {
    th::AssetDatabase::Of(GetEngine()).SetDocumentSource({}); // it reads this editor
    Component::OnDestroy();
}

void LiveEdit::Update() {
    // Compared with the manager hooked last, so a manager made later, for example by a new scene,
    // gets the hook too.
    if (GameManager* gm = Manager(); gm && m_HookedManager.Get() != gm) {
        gm->PrepareLevel = [this](int i_Index) { PrepareLevel(i_Index); };
        m_HookedManager = gm;
    }
    if (!m_Errors.empty() && !m_Overlay) ShowErrors(); // found while the game started
    // A persistent game manager outlives the scene, and the level in it went with the old one.
    if (GameManager* gm = Manager(); m_LevelAfterScene && gm) {
        m_LevelAfterScene = false;
        // The level is started only if the manager has none, so one it has already started itself
        // is not begun twice.
        if (!gm->CurrentLevelInstance) gm->ReloadLevel();
    }
    if (m_Watcher) {
        std::vector<fs::path> changed = m_Watcher->TakeChanges();
        if (!changed.empty()) FilesChanged(changed);
    }
}

// Sorts a changed file by where it lies and gives the asset path it affects. A description maps to
// the template it builds: Level1.json in the descriptions folder becomes templates/Level1.json.
LiveEdit::eKind LiveEdit::KindOf(const fs::path& i_File, std::string& o_AssetPath) const {
    const fs::path file = Resolved(i_File);
    if (file.extension() != ".json") return eKind::None;
    // Tested first, so a remote config file kept inside the assets folder is not taken for an
    // ordinary asset.
    if (!m_Settings.RemoteConfig.empty() && file == m_Settings.RemoteConfig) return eKind::RemoteConfig;
    // Only files directly in the descriptions folder count; one in a subfolder falls through to
    // the asset test.
    if (std::string rel = Inside(m_Settings.Descriptions, file);
        !rel.empty() && rel.find('/') == std::string::npos) {
        o_AssetPath = "templates/" + rel;
        return eKind::Description;
    }
    o_AssetPath = Inside(m_Settings.Assets, file);
    if (o_AssetPath.rfind("templates/", 0) == 0) return eKind::Template;
    if (o_AssetPath.rfind("config/", 0) == 0) return eKind::Config;
    if (o_AssetPath.rfind("scenes/", 0) == 0) return eKind::Scene;
    return eKind::None;
}

void LiveEdit::FilesChanged(const std::vector<fs::path>& i_Files) {
    std::vector<std::string> levels, configs, scenes;
    bool remote = false;
    // Duplicates are dropped, so saving a description and its template in one batch reloads the
    // level once.
    auto add = [](std::vector<std::string>& io_List, const std::string& i_Path) {
        if (std::find(io_List.begin(), io_List.end(), i_Path) == io_List.end()) io_List.push_back(i_Path);
    };
    for (auto& f : i_Files) {
        std::string asset;
        switch (KindOf(f, asset)) {
            case eKind::Description:
            case eKind::Template: add(levels, asset); break;
            case eKind::Config: add(configs, asset); break;
            case eKind::Scene: add(scenes, asset); break;
            case eKind::RemoteConfig: remote = true; break;
            case eKind::None: break;
        }
    }
    // Configuration first: a level built next reads the new values.
    for (auto& c : configs) ConfigChanged(c);
    for (auto& l : levels) LevelChanged(l);
    for (auto& s : scenes) SceneChanged(s);
    if (remote) RemoteConfigChanged();
    // Once for the whole batch, after the handlers have set or cleared their errors; this also
    // hides the overlay when the last error is gone.
    ShowErrors();
}

std::string LiveEdit::CurrentLevelTemplate() const {
    const GameManager* gm = Manager();
    const GameConfig* config = GameConfig::Instance();
    if (!gm || !config || !gm->CurrentLevelInstance) return {};
    // A negative index becomes a huge unsigned value, which the range test below turns away.
    const auto index = static_cast<std::size_t>(gm->CurrentLevelIndex);
    if (index >= config->Levels.Levels.size()) return {};
    const th::Template* t = config->Levels.Levels[index].Get();
    return t ? t->AssetPath() : std::string();
}

bool LiveEdit::IsLevel(const std::string& i_TemplatePath) const {
    const GameConfig* config = GameConfig::Instance();
    if (!config) return false;
    for (auto& level : config->Levels.Levels)
        if (level && level->AssetPath() == i_TemplatePath) return true;
    return false;
}

// Reloads with strict mode on, so a broken description throws instead of quietly falling back to
// the template on disk. The flag must be off again on both paths, or later first loads would throw
// as well. Returns whether the new template is in use.
bool LiveEdit::ReloadTemplate(const std::string& i_TemplatePath) {
    th::AssetDatabase& db = th::AssetDatabase::Of(GetEngine());
    m_Strict = true;
    try {
        db.Reload(i_TemplatePath);
        m_Strict = false;
        SetError(i_TemplatePath, {});
        return true;
    } catch (const th::AssetError& e) {
        m_Strict = false;
        SetError(i_TemplatePath, e.what());
        return false;
    }
}

void LiveEdit::LevelChanged(const std::string& i_TemplatePath) {
    th::AssetDatabase& db = th::AssetDatabase::Of(GetEngine());
    if (!db.IsLoaded(i_TemplatePath)) return; // read as it is when first loaded
    if (!IsLevel(i_TemplatePath)) {
        ReloadTemplate(i_TemplatePath); // the hose, say: the next copy made is the new one
        return;
    }
    // Another level is not rebuilt now but noted, and PrepareLevel reloads it when the game
    // manager is about to use it. Several edits in between cost one reload.
    if (i_TemplatePath != CurrentLevelTemplate()) {
        m_StaleLevels.insert(i_TemplatePath);
        return;
    }
    m_StaleLevels.erase(i_TemplatePath);
    // On a failure the level being played is left alone and neither the counter nor the callback
    // reports a reload.
    if (!ReloadTemplate(i_TemplatePath)) return;
    // The manager exists here: the path matched CurrentLevelTemplate, which is empty without one.
    Manager()->ReloadLevel();
    if (!InputManager::IsInstanceNull()) InputManager::Instance()->ResetInput();
    ++m_LevelReloads;
    if (OnLevelReloaded) OnLevelReloaded(VelmoraSDKSlim::RootStorage().CurrentLevel());
}

void LiveEdit::PrepareLevel(int i_LevelIndex) {
    const GameConfig* config = GameConfig::Instance();
    if (!config || i_LevelIndex < 0 || static_cast<std::size_t>(i_LevelIndex) >= config->Levels.Levels.size())
        return;
    const th::Template* t = config->Levels.Levels[static_cast<std::size_t>(i_LevelIndex)].Get();
    // erase returns how many marks it removed, so a level that was not stale leaves here and a
    // stale one is reloaded once per mark.
    if (!t || !m_StaleLevels.erase(t->AssetPath())) return;
    ReloadTemplate(t->AssetPath());
    ShowErrors();
}

// Reloads the configuration but touches no level; a changed blood ratio takes effect the next time
// a template is built from its description.
void LiveEdit::ConfigChanged(const std::string& i_AssetPath) {
    th::AssetDatabase& db = th::AssetDatabase::Of(GetEngine());
    if (!db.IsLoaded(i_AssetPath)) return;
    try {
        db.Reload(i_AssetPath);
        SetError(i_AssetPath, {});
    } catch (const th::AssetError& e) { SetError(i_AssetPath, e.what()); }
}

void LiveEdit::SceneChanged(const std::string& i_AssetPath) {
    th::Engine& engine = GetEngine();
    const std::string name = fs::path(i_AssetPath).stem().string();
    // Scenes that are not running need nothing.
    if (engine.ActiveScene().Name() != name) return;
    try {
        // Read in full first: a broken scene file must not take the running scene down.
        th::AssetDatabase::Of(engine).ReadObjectFile(engine, i_AssetPath, "objects");
    } catch (const th::AssetError& e) {
        SetError(i_AssetPath, e.what());
        return;
    }
    SetError(i_AssetPath, {});
    engine.LoadScene(name);
    // The level is started from a later Update, once a game manager is there.
    m_LevelAfterScene = true;
}

void LiveEdit::RemoteConfigChanged() {
    th::Engine& engine = GetEngine();
    auto* source = engine.FindObjectOfType<VelmoraSDKSlim::RemoteConfigSource>();
    auto* settings = engine.FindObjectOfType<VelmoraSDKSlim::RemoteSettingsManager>();
    if (!source || !settings) return;
    // The fetch may finish after this component is gone, so the callback holds a checked
    // reference. The update event is raised either way.
    th::Ref<LiveEdit> self(this);
    source->Fetch(settings->FirebaseRemoteConfig, [self](bool i_IsUpdated) {
        VelmoraSDKSlim::RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Raise(i_IsUpdated);
        if (LiveEdit* live = self.Get(); live && live->OnRemoteConfigAnnounced)
            live->OnRemoteConfigAnnounced();
    });
}

// An empty text clears the key's error. An unchanged error is not reported again, so saving a file
// repeatedly with the same fault logs it once.
void LiveEdit::SetError(const std::string& i_Key, const std::string& i_Error) {
    auto it = m_Errors.find(i_Key);
    if (i_Error.empty()) {
        if (it == m_Errors.end()) return;
        m_Errors.erase(it);
        th::ErrorReport::Warning("live edit: ", i_Key, " is good again");
        return;
    }
    if (it != m_Errors.end() && it->second == i_Error) return;
    m_Errors[i_Key] = i_Error;
    th::ErrorReport::Error(i_Error);
}

std::string LiveEdit::ErrorText() const {
    std::string out;
    for (auto& [key, error] : m_Errors) out += (out.empty() ? "" : "\n") + error;
    return out;
}

th::Text* LiveEdit::ErrorLabel() const { return m_Label.Get(); }

void LiveEdit::BuildOverlay() {
    th::Engine& engine = GetEngine();
    th::GameObject* root = engine.CreateObject("LiveEditErrors");
    engine.MarkPersistent(root);
    root->AddComponent<th::RectTransform>();
    auto* canvas = root->AddComponent<th::Canvas>();
    canvas->SortingOrder = k_OverlaySortingOrder;
    canvas->ScaleMode = th::eCanvasScaleMode::ScaleWithScreenSize;
    canvas->ReferenceResolution = {540, 960};
    canvas->MatchWidthOrHeight = 0; // by width: the message keeps its size across phones
    th::GameObject* panel = engine.CreateObject("Panel", root);
    auto* pr = panel->AddComponent<th::RectTransform>();
    // Hung from under the top bars, as tall as the message (ShowErrors sizes it).
    pr->AnchorMin = {0, 0.92f};
    pr->AnchorMax = {1, 0.92f};
    // The pivot is at the top edge, so a taller message grows downwards.
    pr->Pivot = {0.5f, 1};
    pr->SizeDelta = {-24, 100};
    m_Panel = pr;
    auto* back = panel->AddComponent<th::Image>();
    back->Colour = {0.08f, 0.02f, 0.02f, 0.9f};
    back->RaycastTarget = false; // the game stays playable under it
    th::GameObject* message = engine.CreateObject("Message", panel);
    auto* mr = message->AddComponent<th::RectTransform>();
    mr->AnchorMin = {0, 0};
    mr->AnchorMax = {1, 1};
    mr->SizeDelta = {-24, -16};
    auto* label = message->AddComponent<th::Text>();
    label->FontSize = 19;
    label->Colour = {1, 0.82f, 0.78f, 1};
    label->SupportRichText = false; // file text shows as it is
    label->RaycastTarget = false;
    m_Overlay = root;
    m_Label = label;
}

void LiveEdit::ShowErrors() {
    const std::string text = ErrorText();
    if (!m_Overlay) {
        if (text.empty()) return;
        BuildOverlay();
    }
    const std::string shown = text.empty() ? text : "Edit not applied:\n" + text;
    m_Label->SetText(shown);
    // As many lines as the message wraps to across the panel (a glyph is about half the type size
    // wide), so the panel covers no more of the game than it must.
    const float width = 540 - 24 - 24;
    // At type size 19 a glyph counts as 9.5 wide, so 492 / 9.5 gives 51 characters a line.
    const auto perLine = static_cast<std::size_t>(width / (0.5f * m_Label->FontSize));
    std::size_t lines = 0, from = 0;
    while (from <= shown.size()) {
        const std::size_t end = std::min(shown.find('\n', from), shown.size());
        // Rounded up, with an empty line still taking one: 100 characters at 51 a line need 2.
        lines += std::max<std::size_t>(1, (end - from + perLine - 1) / perLine);
        from = end + 1;
    }
    // Three lines at size 19 give 3 * 19 * 1.2 + 18 = 86.4; the 18 covers the label's vertical
    // margin of 16.
    m_Panel->SizeDelta.y = static_cast<float>(lines) * m_Label->FontSize * 1.2f + 18;
    m_Overlay->SetActive(!text.empty());
}
