#include "app/GameSession.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <SDL.h>

#include "game/GameTypes.h"
#include "game/liveedit/LiveEdit.h"
#include "kit/KitTypes.h"
#include "kit/engagement/InteractionManager.h"
#include "kit/remoteconfig/RemoteConfigSource.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "kit/storage/StorageManagerBase.h"
#include "platform/PlatformTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/ErrorReport.h"
#include "platform/core/Log.h"
#include "platform/core/ProgramFolders.h"
#include "platform/core/RunMode.h"
#include "platform/core/Screen.h"
#include "platform/device/DataFolder.h"
#include "platform/device/DataFolderLock.h"
#include "platform/device/PreferencesSystem.h"
#include "platform/device/SqlitePreferenceStore.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputRecording.h"
#include "platform/input/InputReplay.h"
#include "platform/render/FramePacer.h"
#include "platform/render/PngFile.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/sdk/ads/SimulatedMaxNetwork.h"
#include "platform/sdk/analytics/AnalyticsLog.h"
#include "platform/sdk/analytics/AnalyticsSdk.h"
#include "platform/ui/UiSystem.h"
#include "platform/watch/FileWatcher.h"

#if defined(__SANITIZE_ADDRESS__)
#define TH_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TH_LEAK_CHECK 1
#endif
#endif
#ifdef TH_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {
constexpr float k_HeadlessFrame = 1.f / 60.f;
// The platform default of a window until a scene sets its own rate: a phone's 60, so that the
// loading scene, whose bar moves by the frame, looks the same where vsync is not honoured (Xvfb,
// some drivers) as where it is.
constexpr int k_WindowDefaultFrameRate = 60;

// Every layer's types, through the one entry point the build generates for each layer.
void RegisterAllTypes() {
    th::RegisterPlatformTypes();
    VelmoraSDKSlim::RegisterKitTypes();
    RegisterGameTypes();
}

bool IsPointerEvent(const SDL_Event& i_E) {
    switch (i_E.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: return true;
        default: return false;
    }
}

// The player's progress: the SQLite store in the data folder, which one game at a time may use.
// The store reports its own problems; a folder another game holds stops the start-up.
std::unique_ptr<th::DataFolderLock> InstallPreferences(th::Engine& io_Engine, const AppOptions& i_Options) {
    th::DataFolder folder(i_Options.DataDir);
    auto lock = std::make_unique<th::DataFolderLock>(folder.Path());
    if (lock->State() == th::DataFolderLock::eState::HeldElsewhere) throw std::runtime_error(lock->Problem());
    if (folder.IsUsable() && lock->State() == th::DataFolderLock::eState::Unavailable)
        th::ErrorReport::Warning(lock->Problem(), "; a second game on this folder would not be noticed");
    io_Engine.AddSystem<th::PreferencesSystem>(
        std::make_unique<th::SqlitePreferenceStore>(folder.File(th::SqlitePreferenceStore::k_FileName)),
        folder.Path());
    return lock;
}

// The analytics service clients log what they receive to the data folder's analytics log.
void InstallAnalytics(th::Engine& io_Engine, const AppOptions& i_Options) {
    th::DataFolder folder(i_Options.DataDir);
    // It opens the file on its own thread and reports its problems itself.
    io_Engine.AddSystem<th::AnalyticsSdk>(
        io_Engine, std::make_unique<th::AnalyticsLog>(folder.File(th::AnalyticsLog::k_FileName)));
}

// The assets folder: --assets, else the packaged one beside the program. A folder without scenes
// stops the start-up, naming where it looked.
void InstallAssets(th::Engine& io_Engine, const AppOptions& i_Options) {
    const std::filesystem::path root = i_Options.Assets.empty() ? th::ProgramFolders::PackagedAssets()
                                                                : std::filesystem::path(i_Options.Assets);
    if (root.empty())
        throw std::runtime_error("the game's assets were not found: there is no " +
                                 std::string(th::ProgramFolders::k_AssetsSubfolder) + " at or above '" +
                                 th::ProgramFolders::ExecutableFolder().string() +
                                 "'; install the game, or name the folder with --assets DIR");
    std::error_code ec;
    if (!std::filesystem::is_directory(root / "scenes", ec))
        throw std::runtime_error("no game assets in '" + root.string() + "' (it has no scenes folder)" +
                                 (i_Options.Assets.empty() ? "" : "; check --assets"));
    th::AssetDatabase::Of(io_Engine).SetRoot(root);
}

// A remote-config source, when asked for: it announces the Firebase-ready signal at its first
// frame, so it joins each scene that has the managers (not the loading scene before them).
// --rate-us: once a scene with the interaction manager is in, its popup opens with the stars lit.
void OpenRateUsPreview(th::Engine& io_Engine, int i_Stars) {
    if (i_Stars <= 0) return;
    io_Engine.SceneLoaded.AddLambda([&io_Engine, i_Stars](th::Scene&) {
        auto* interaction = io_Engine.FindObjectOfType<VelmoraSDKSlim::InteractionManager>();
        if (!interaction || !interaction->RateUsPopup) return;
        VelmoraSDKSlim::RateUsPopUp& popup = interaction->Popup();
        popup.ShowRateUs();
        if (static_cast<std::size_t>(i_Stars) <= popup.StarsButtons.size())
            popup.StarButtonOnClick(popup.StarsButtons[i_Stars - 1].Get());
    });
}

void AddRemoteConfigSource(th::Engine& io_Engine, const AppOptions& i_Options) {
    if (i_Options.RemoteConfig.empty()) return;
    auto add = [&io_Engine, source = i_Options.RemoteConfig](th::Scene&) {
        if (!io_Engine.FindObjectOfType<VelmoraSDKSlim::RemoteSettingsManager>() ||
            io_Engine.FindObjectOfType<VelmoraSDKSlim::RemoteConfigSource>())
            return;
        th::GameObject* host = io_Engine.CreateObject("RemoteConfigSource");
        host->AddComponent<VelmoraSDKSlim::RemoteConfigSource>()->Source = source;
    };
    io_Engine.SceneLoaded.AddLambda(add);
}

// A run that must come out the same every time (a recording, a replay, a printed state hash, the bot)
// builds background scene loads by object count: a wall-clock budget would let the machine's speed
// decide the frame at which the game scene arrives.
bool MustReproduce(const AppOptions& i_Options) {
    return !i_Options.Record.empty() || !i_Options.Replay.empty() || i_Options.PrintStateHash ||
           i_Options.Autoplay;
}
constexpr int k_ReproducibleLoadObjectsPerFrame = 64;

// The simulated MAX network behind the ads, as --ads sets it; a reproducible run waits for its
// thread each frame, so what it reports lands in the same frame every time.
void InstallAdNetwork(th::Engine& io_Engine, const AppOptions& i_Options) {
    th::SimulatedMaxNetwork& network = th::SimulatedMaxNetwork::Install(io_Engine, i_Options.AdsSettings);
    network.SetLockStep(MustReproduce(i_Options));
}

// --level N: the first scene with a storage manager starts at level N. Its game manager has set the
// current level to the highest one reached by then, and loads the level at its first frame.
void StartAtLevel(th::Engine& io_Engine, int i_Level) {
    if (i_Level < 1) return;
    auto token = std::make_shared<th::EventToken>(0);
    *token = io_Engine.SceneLoaded.AddLambda([&io_Engine, i_Level, token](th::Scene&) {
        auto* storage = io_Engine.FindObjectOfType<VelmoraSDKSlim::StorageManagerBase>();
        if (!storage) return;
        storage->SetCurrentLevel(i_Level);
        io_Engine.SceneLoaded.Remove(*token);
    });
}

} // namespace

GameSession::GameSession(const AppOptions& i_Options, bool i_HiddenWindow) {
    // A damaged recording is refused before anything opens.
    if (!i_Options.Replay.empty())
        m_Replay = std::make_unique<th::InputReplay>(th::InputRecording::Load(i_Options.Replay));
    RegisterAllTypes();
    m_Engine = std::make_unique<th::Engine>();
    th::Engine& engine = *m_Engine;
    engine.AddSystem<th::RunMode>().InEditor = i_Options.NoSplash;
    auto& screen = engine.AddSystem<th::Screen>();
    if (i_Options.Dpi > 0) screen.Dpi = i_Options.Dpi;
    if (i_Options.Width > 0 && i_Options.Height > 0) screen.FitWindow(i_Options.Width, i_Options.Height);
    screen.SafeArea = i_Options.SafeArea;
    m_FolderLock = InstallPreferences(engine, i_Options);
    InstallAnalytics(engine, i_Options);
    InstallAssets(engine, i_Options);
    th::AssetDatabase::Of(engine).InstallSceneResolver(engine);
    if (i_Options.Watch) {
        std::error_code ec;
        if (!i_Options.Descriptions.empty() && !std::filesystem::is_directory(i_Options.Descriptions, ec))
            throw std::runtime_error("--level-descriptions: '" + i_Options.Descriptions +
                                     "' is not a folder");
        // A remote-config URL is not a file to watch.
        const bool remoteFile = i_Options.RemoteConfig.find("://") == std::string::npos ||
                                i_Options.RemoteConfig.rfind("file://", 0) == 0;
        std::string remote = remoteFile ? i_Options.RemoteConfig : std::string();
        if (remote.rfind("file://", 0) == 0) remote.erase(0, 7);
        m_LiveEdit =
            &LiveEdit::Install(engine, {th::AssetDatabase::Of(engine).Root(), i_Options.Descriptions, remote},
                               th::FileWatcher::Create());
    }
    OpenPresentation(i_Options, i_HiddenWindow);
    InstallAdNetwork(engine, i_Options);
    engine.SceneLoadFailed.AddLambda(
        [this](const th::SceneLoadOperation& i_Op) { m_LoadError = i_Op.Error; });
    AttachRecording(i_Options);
    AddRemoteConfigSource(engine, i_Options);
    OpenRateUsPreview(engine, i_Options.RateUsStars);
    StartAtLevel(engine, i_Options.Level);
    if (!i_Options.Scene.empty()) engine.LoadScene(i_Options.Scene);
}

GameSession::~GameSession() {
    m_Audio.reset();  // stops pulling from the mixer before the engine that owns it goes
    m_Engine.reset(); // before the window and its GL context
}

// Input and UI always; the window and the renderer unless headless or no display can be had.
void GameSession::OpenPresentation(const AppOptions& i_Options, bool i_Hidden) {
    th::Engine& engine = *m_Engine;
    auto& input = engine.AddSystem<th::Input>(&engine);
    auto& ui = engine.AddSystem<th::UiSystem>(engine);
    ui.PrefetchFonts(); // while the window opens and the scene loads
    if (i_Options.Headless) return;
    th::WindowOptions wo;
    wo.Hidden = i_Hidden;
    m_Hidden = i_Hidden;
    if (i_Options.Width > 0 && i_Options.Height > 0) {
        wo.Width = i_Options.Width;
        wo.Height = i_Options.Height;
    }
    if (m_Replay && !m_Replay->AtEnd()) { // the screen it was recorded on
        wo.Width = m_Replay->Peek().ScreenWidth;
        wo.Height = m_Replay->Peek().ScreenHeight;
        wo.Resizable = false;
    }
    if (!m_Window.Open(wo)) {
        std::fprintf(stderr, "tidyhand: no window (%s); running headless\n", m_Window.LastError().c_str());
        return;
    }
    auto& screen = engine.GetOrAddSystem<th::Screen>();
    screen.FitWindow(m_Window.DrawableWidth(), m_Window.DrawableHeight());
    float ddpi = 0;
    if (i_Options.Dpi <= 0 &&
        SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(m_Window.Handle()), &ddpi, nullptr, nullptr) == 0 &&
        ddpi > 0)
        screen.Dpi = ddpi; // the display's own, unless --dpi stands in for a phone's
    // While the bot plays, the mouse and fingers on the window do not steer with it.
    const bool pointerFromWindow = !i_Options.Autoplay;
    m_Window.SetEventListener([&input, pointerFromWindow](const SDL_Event& i_E) {
        if (pointerFromWindow || !IsPointerEvent(i_E)) input.HandleSdlEvent(i_E);
    });
    // Sound goes out through the audio device; with none the game runs silent.
    m_Audio = std::make_unique<th::AudioDevice>(th::AudioSystem::Of(engine).Mixer());
    auto& renderer = engine.AddSystem<th::Renderer>(engine); // last: it draws what the others made
    renderer.SetPresentWindow(i_Hidden ? nullptr : &m_Window);
    renderer.SetOverlaySource([&ui]() -> const th::OverlayDrawList& { return ui.DrawList(); });
    m_Renderer = &renderer;
}

// A recording takes every frame the input system samples; a replay gives them back, and the screen
// the recording ran on is in effect before the scene's first hooks read it.
void GameSession::AttachRecording(const AppOptions& i_Options) {
    if (MustReproduce(i_Options)) m_Engine->BackgroundLoadBudget() = {0, k_ReproducibleLoadObjectsPerFrame};
    auto& input = *m_Engine->FindSystem<th::Input>();
    if (m_Replay) {
        input.SetReplay(m_Replay.get());
        if (!m_Replay->AtEnd()) {
            const th::InputFrame& first = m_Replay->Peek();
            auto& screen = m_Engine->GetOrAddSystem<th::Screen>();
            screen.Width = first.ScreenWidth;
            screen.Height = first.ScreenHeight;
            screen.Dpi = first.ScreenDpi;
            screen.SafeArea = first.SafeArea;
        }
    }
    if (!i_Options.Record.empty()) {
        m_Recorder = std::make_unique<th::InputRecorder>(i_Options.Record);
        input.SetRecorder(m_Recorder.get());
    }
}

void GameSession::SetPaused(bool i_Paused) {
    if (m_Paused == i_Paused) return;
    m_Paused = i_Paused;
    m_Window.SetPaused(*m_Engine, i_Paused);
    if (m_Audio) m_Audio->SetPaused(i_Paused);
    if (!i_Paused) m_Pacer.Restart(); // the time away is no frame
}

bool GameSession::Frame() {
    if (m_Replay && m_Replay->AtEnd()) return false;
    if (m_Paused) return !m_Engine->QuitRequested();
    float dt = k_HeadlessFrame;
    if (Windowed()) {
        const int rate = m_Engine->GetTime().TargetFrameRate;
        if (m_Paced)
            dt = static_cast<float>(m_Pacer.WaitForNextFrame(rate > 0 ? rate : k_WindowDefaultFrameRate));
        // A longer frame (the machine slept) counts as a minute: what a recording may hold, and no
        // catching up of hours of timers in one frame.
        dt = std::min(dt, th::InputRecording::k_MaxFrameSeconds);
        // Events are pumped after the wait, right before the frame samples them: a touch that came
        // during the wait reaches this frame, not the next one.
        m_Window.PumpEvents(*m_Engine);
        if (m_Window.QuitRequested()) return false;
    }
    if (m_Replay) dt = m_Replay->Peek().Seconds; // paced as recorded, stepped exactly as recorded
    m_Engine->Step(dt);
    return !m_Engine->QuitRequested() && m_LoadError.empty();
}

void GameSession::SetPresentedWhileHidden(bool i_On) {
    if (m_Renderer && m_Hidden) m_Renderer->SetPresentWindow(i_On ? &m_Window : nullptr);
}

// What the window shows: a letterboxed picture is saved with its bars.
bool GameSession::SavePng(const std::string& i_Path) const {
    if (!m_Renderer) return false;
    const th::Screen* s = m_Engine->FindSystem<th::Screen>();
    if (!s || s->WindowWidth <= 0 || (s->OffsetX == 0 && s->OffsetY == 0)) return m_Renderer->SavePng(i_Path);
    const th::Image2D picture = m_Renderer->ReadPixels();
    th::Image2D window;
    window.Width = s->WindowWidth;
    window.Height = s->WindowHeight;
    window.Pixels.assign(std::size_t(window.Width) * std::size_t(window.Height) * 4, 0);
    for (std::size_t i = 3; i < window.Pixels.size(); i += 4) window.Pixels[i] = 255;
    for (int y = 0; y < picture.Height && y + s->OffsetY < window.Height; ++y) {
        const int w = std::min(picture.Width, window.Width - s->OffsetX);
        if (w <= 0) break;
        std::copy_n(picture.Pixels.begin() + std::ptrdiff_t(y) * picture.Width * 4, std::size_t(w) * 4,
                    window.Pixels.begin() + (std::ptrdiff_t(y + s->OffsetY) * window.Width + s->OffsetX) * 4);
    }
    return th::SavePng(window, i_Path);
}

void GameSession::Quit() {
    if (m_Quit) return;
    m_Quit = true;
    m_Engine->SendApplicationQuit();
    // What the store could not write before gets its last chance; it reports what stays unsaved.
    if (auto* prefs = m_Engine->FindSystem<th::PreferencesSystem>()) prefs->Store().Save();
    th::AnalyticsSdk::Of(*m_Engine).Flush();
    if (m_Recorder) {
        m_Engine->FindSystem<th::Input>()->SetRecorder(nullptr);
        // A failed recording was reported when it failed; the run's own report still follows.
        try {
            m_Recorder->Finish();
        } catch (const th::InputRecordingError& e) {
            if (!m_Recorder->Failed()) th::ErrorReport::Error(e.what());
            m_RecordingFailed = true;
        }
    }
}

void GameSession::ExitProcess(int i_Code) {
    Quit();
    if (m_Audio) m_Audio->SetPaused(true); // no pull from the mixer, which goes with the engine
    m_Engine.reset();
    std::fflush(nullptr);
#ifdef TH_LEAK_CHECK
    __lsan_do_leak_check(); // what the sanitizer's exit would have checked
#endif
    std::_Exit(i_Code);
}
