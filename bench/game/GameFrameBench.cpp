// Frame time of the game scene, headless and rendered offscreen, beside an empty engine's frame;
// the windowed game's start to its first frame beside a bare SDL2 + OpenGL window's.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "BareWindow.h"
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
    // Unpaced, so the row is the frame's own cost and not the pacer's 1/60 s; each frame finished
    // by the GPU before the next.
    game.SetPaced(false);
    for (int i = 0; i < 10; ++i) game.Frame();
    for (auto _ : state) {
        game.Frame();
        glFinish();
    }
}
BENCHMARK(BM_GameSceneRenderedOffscreen)->Unit(benchmark::kMillisecond);

// Seconds from nothing to a first frame finished: i_Start once per iteration. What it returns is
// torn down after the clock stops, so neither row counts its shutdown.
template <class F> void TimeStart(benchmark::State& state, F&& i_Start) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto started = i_Start();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        started.reset();
    }
}

void BM_StartBareWindow(benchmark::State& state) {
    TimeStart(state, [&] {
        auto w = std::make_unique<BareWindow>();
        if (!w->Error().empty()) state.SkipWithError(w->Error().c_str());
        return w;
    });
}
BENCHMARK(BM_StartBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The game as `tidyhand --level 8 --no-splash` starts it in a window: the session, its systems, the
// level's scene and the first frame drawn.
void BM_StartGameToFirstFrame(benchmark::State& state) {
    TimeStart(state, [&]() -> std::unique_ptr<GameSession> {
        // Parsed as the command line is, so the options are the program's (a level asked for by
        // number opens the game scene).
        AppOptions o;
        if (const auto error = ParseAppOptions(
                {"--level", "8", "--no-splash", "--data-dir", SceneOptions(false).DataDir}, o)) {
            state.SkipWithError(error->c_str());
            return nullptr;
        }
        auto game = std::make_unique<GameSession>(o, /*i_HiddenWindow=*/true);
        if (!game->Windowed()) {
            state.SkipWithError("no GL context");
            return nullptr;
        }
        game->SetPaced(false);
        game->SetPresentedWhileHidden(true); // copied to the window and swapped, as the program does
        game->Frame();
        glFinish();
        return game;
    });
}
BENCHMARK(BM_StartGameToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace

BENCHMARK_MAIN();
