// Frame time of the game scene, headless and rendered offscreen, beside an empty engine's frame;
// the windowed game's start to its first frame beside a bare SDL2 + OpenGL window's.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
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

// Seconds from nothing to a first frame finished: i_Start once per iteration.
template <class F> void TimeStart(benchmark::State& state, F&& i_Start) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        i_Start();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
}

// The least a windowed start can take: SDL's video, a window, an OpenGL 3.3 context, one clear
// and swap.
void BM_StartBareWindow(benchmark::State& state) {
    TimeStart(state, [&] {
        SDL_Init(SDL_INIT_VIDEO);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 960,
                                         SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_GLContext c = w ? SDL_GL_CreateContext(w) : nullptr;
        if (!c) {
            state.SkipWithError(SDL_GetError());
        } else {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            SDL_GL_SwapWindow(w);
            glFinish();
            SDL_GL_DeleteContext(c);
        }
        if (w) SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    });
}
BENCHMARK(BM_StartBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The game as `tidyhand --level 8` starts it in a window: the session, its systems, the level's
// scene and the first frame drawn.
void BM_StartGameToFirstFrame(benchmark::State& state) {
    TimeStart(state, [&] {
        AppOptions o = SceneOptions(false);
        o.Scene.clear();
        o.Level = 8;
        o.NoSplash = true;
        GameSession game(o, /*i_HiddenWindow=*/true);
        if (!game.Windowed()) {
            state.SkipWithError("no GL context");
            return;
        }
        game.SetPaced(false);
        game.Frame();
        glFinish();
    });
}
BENCHMARK(BM_StartGameToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace

BENCHMARK_MAIN();
