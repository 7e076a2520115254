#include "app/GameApp.h"

#include <cstdio>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"

namespace {
constexpr float k_HeadlessFrame = 1.f / 60.f;

void RegisterAllTypes() {}
} // namespace

int RunGame(const AppOptions& i_Options) {
    RegisterAllTypes();
    th::Engine engine;
    engine.AddSystem<th::Screen>();
    auto& assets = th::AssetDatabase::Of(engine);
    assets.InstallSceneResolver(engine);
    if (!i_Options.Headless) std::fprintf(stderr, "tidyhand: no window yet; running headless\n");

    engine.LoadScene(i_Options.Scene);
    for (long frame = 0; i_Options.Frames < 0 || frame < i_Options.Frames; ++frame) {
        engine.Step(k_HeadlessFrame);
        if (engine.QuitRequested()) break;
    }
    engine.SendApplicationQuit();
    return 0;
}
