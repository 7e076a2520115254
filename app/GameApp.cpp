#include "app/GameApp.h"

#include <cstdio>
#include <memory>

#include "game/config/GameConfigTypes.h"
#include "game/storage/GameStorageTypes.h"
#include "kit/core/KitCoreTypes.h"
#include "kit/remoteconfig/RemoteConfigSource.h"
#include "kit/remoteconfig/RemoteConfigTypes.h"
#include "kit/storage/KitStorageTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/device/DataFolder.h"
#include "platform/device/PreferencesSystem.h"
#include "platform/device/SqlitePreferenceStore.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/FramePacer.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

namespace {
constexpr float k_HeadlessFrame = 1.f / 60.f;

void RegisterAllTypes() {
    th::RegisterRenderTypes();
    th::RegisterUiTypes();
    VelmoraSDKSlim::RegisterKitCoreTypes();
    RegisterGameConfigTypes();
    VelmoraSDKSlim::RegisterKitStorageTypes();
    RegisterGameStorageTypes();
    VelmoraSDKSlim::RegisterRemoteConfigTypes();
}

// The player's progress: the SQLite store in the data folder (a fresh store when it is corrupt).
void InstallPreferences(th::Engine& io_Engine, const AppOptions& i_Options) {
    th::DataFolder folder(i_Options.DataDir);
    auto store = std::make_unique<th::SqlitePreferenceStore>(folder.File(th::SqlitePreferenceStore::k_FileName));
    if (store->WasRecovered())
        std::fprintf(stderr, "tidyhand: the preference store was unreadable and was moved aside to %s\n",
                     store->MovedAsidePath().string().c_str());
    io_Engine.AddSystem<th::PreferencesSystem>(std::move(store), folder.Path());
}

// A remote-config source, when asked for: it announces the Firebase-ready signal at its first frame.
void AddRemoteConfigSource(th::Engine& io_Engine, const AppOptions& i_Options) {
    if (i_Options.RemoteConfig.empty()) return;
    th::GameObject* host = io_Engine.CreateObject("RemoteConfigSource");
    host->AddComponent<VelmoraSDKSlim::RemoteConfigSource>()->Source = i_Options.RemoteConfig;
}

struct Presentation {
    th::Renderer* Renderer = nullptr;
};

// Adds input and UI, then opens the window and adds the renderer; false when running headless.
bool OpenPresentation(const AppOptions& i_Options, th::Window& io_Window, th::Engine& io_Engine, Presentation& o_P) {
    auto& input = io_Engine.AddSystem<th::Input>(&io_Engine);
    auto& ui = io_Engine.AddSystem<th::UiSystem>(io_Engine);
    if (i_Options.Headless) return false;
    th::WindowOptions wo;
    if (!io_Window.Open(wo)) {
        std::fprintf(stderr, "tidyhand: no window (%s); running headless\n", io_Window.LastError().c_str());
        return false;
    }
    auto& screen = io_Engine.GetOrAddSystem<th::Screen>();
    screen.Width = io_Window.DrawableWidth();
    screen.Height = io_Window.DrawableHeight();
    io_Window.SetEventListener([&input](const SDL_Event& i_E) { input.HandleSdlEvent(i_E); });
    auto& renderer = io_Engine.AddSystem<th::Renderer>(io_Engine);  // last: it draws what the others made
    renderer.SetPresentWindow(&io_Window);
    renderer.SetOverlaySource([&ui]() -> const th::OverlayDrawList& { return ui.DrawList(); });
    o_P.Renderer = &renderer;
    return true;
}
} // namespace

int RunGame(const AppOptions& i_Options) {
    RegisterAllTypes();
    th::Window window;  // outlives the engine: GL objects go before the context
    th::Engine engine;
    auto& screen = engine.AddSystem<th::Screen>();
    if (i_Options.Dpi > 0) screen.Dpi = i_Options.Dpi;
    InstallPreferences(engine, i_Options);
    auto& assets = th::AssetDatabase::Of(engine);
    assets.InstallSceneResolver(engine);

    Presentation p;
    const bool windowed = OpenPresentation(i_Options, window, engine, p);
    if (!windowed && !i_Options.Screenshot.empty()) {
        std::fprintf(stderr, "tidyhand: --screenshot needs rendering; run without --headless\n");
        return 2;
    }

    engine.LoadScene(i_Options.Scene);
    AddRemoteConfigSource(engine, i_Options);
    th::FramePacer pacer;
    for (long frame = 1; i_Options.Frames < 0 || frame <= i_Options.Frames; ++frame) {
        float dt = k_HeadlessFrame;
        if (windowed) {
            window.PumpEvents(engine);
            if (window.QuitRequested()) break;
            dt = static_cast<float>(pacer.WaitForNextFrame(engine.GetTime().TargetFrameRate));
        }
        engine.Step(dt);
        if (windowed && frame == i_Options.Frames && !i_Options.Screenshot.empty()) {
            if (!p.Renderer->SavePng(i_Options.Screenshot)) {
                std::fprintf(stderr, "tidyhand: cannot write screenshot '%s'\n", i_Options.Screenshot.c_str());
                return 1;
            }
        }
        if (engine.QuitRequested()) break;
    }
    engine.SendApplicationQuit();
    return 0;
}
