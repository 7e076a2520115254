// Frame time of the game scene, headless and rendered offscreen, beside an empty engine's frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/GameSession.h"

namespace {
AppOptions SceneOptions(bool i_Headless) {
    AppOptions o;
    o.Headless = i_Headless;
    o.Scene = "Game";
    o.DataDir = (std::filesystem::temp_directory_path() / "th-bench-game").string();
    return o;
}

void BM_EmptyEngineFrame(benchmark::State& state) {
    th::Engine e;
    for (auto _ : state) e.Step(1.f / 60);
}
BENCHMARK(BM_EmptyEngineFrame);

void BM_GameSceneHeadless(benchmark::State& state) {
    GameSession game(SceneOptions(true));
    for (int i = 0; i < 10; ++i) game.Frame();
    for (auto _ : state) game.Frame();
}
BENCHMARK(BM_GameSceneHeadless)->Unit(benchmark::kMicrosecond);

void BM_GameSceneRenderedOffscreen(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GameSession game(SceneOptions(false), /*i_HiddenWindow=*/true);
    if (!game.Windowed()) {
        state.SkipWithError("no GL context");
        return;
    }
    // Unpaced: the frame pacer only runs with a target frame rate, which the bench clears.
    game.Engine().GetTime().TargetFrameRate = -1;
    for (int i = 0; i < 10; ++i) game.Frame();
    for (auto _ : state) {
        game.Engine().GetTime().TargetFrameRate = -1;
        game.Frame();
    }
}
BENCHMARK(BM_GameSceneRenderedOffscreen)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
