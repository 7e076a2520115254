// The renderer's own cost for a frame of level 8 in play (the whole room in view, six bodies, the
// HUD over it), drawn again and again: today's renderer (the classic switch) beside the new one at
// 540 × 960 and 1080 × 1920, each anti-aliasing choice, the still meshes batched or not. Each
// frame is finished by the GPU before the next. Without `moving` nothing moves; with it the
// cleaner steps 2 cm every frame, as in play, so the shadow map is drawn again (where he was and
// is) every frame and his meshes are not batched. `all_cpu_ms` is every thread's CPU time per
// frame (software GL shades on threads of its own), which a loaded machine inflates less than
// the wall time.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "app/GameSession.h"
#include "game/hud/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

namespace {

AppOptions Level8(int i_Width) {
    AppOptions o;
    o.Scene = "Game";
    o.NoSplash = true;
    o.Level = 8;
    o.Width = i_Width;
    o.Height = i_Width * 16 / 9;
    o.DataDir = (std::filesystem::temp_directory_path() / "th-bench-level8-render").string();
    std::filesystem::remove_all(o.DataDir);
    return o;
}

// Arguments: the width (height 16:9 of it), 1 for today's renderer, the anti-aliasing (0 none,
// 1 multisampling, 2 post-process), 1 to batch the still meshes, 1 to move the cleaner.
void BM_Level8Render(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GameSession game(Level8(static_cast<int>(state.range(0))), /*i_HiddenWindow=*/true);
    auto* renderer = game.Engine().FindSystem<th::Renderer>();
    if (!game.Windowed() || !renderer) {
        state.SkipWithError("no GL context");
        return;
    }
    game.SetPaced(false);
    for (int i = 0; i < 5; ++i) game.Frame();
    if (UIManager* ui = UIManager::Instance()) ui->TapToStart();
    for (int i = 0; i < 30; ++i) game.Frame();
    renderer->SetClassic(state.range(1) != 0);
    renderer->SetAntiAliasing(static_cast<th::AntiAliasing>(state.range(2)));
    renderer->SetBatching(state.range(3) != 0);
    th::GameObject* cleaner = game.Engine().FindObject("Player");
    const bool moving = state.range(4) != 0 && cleaner;
    const th::Vector3 start = cleaner ? cleaner->GetTransform().Position() : th::Vector3(0);
    long frame = 0;
    auto step = [&] {
        if (!moving) return;
        // Back and forth over 20 cm, so he stays where the level put him.
        const long k = frame++ % 20;
        cleaner->GetTransform().SetPosition(
            start + th::Vector3(0.02f * static_cast<float>(k < 10 ? k : 20 - k), 0, 0));
    };
    for (int i = 0; i < 40; ++i) { // still meshes settle into their batches
        step();
        renderer->RenderFrame();
    }
    glFinish();
    timespec cpu0{}, cpu1{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
    for (auto _ : state) {
        step();
        renderer->RenderFrame();
        glFinish();
    }
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
    const double cpu = static_cast<double>(cpu1.tv_sec - cpu0.tv_sec) * 1e3 +
                       static_cast<double>(cpu1.tv_nsec - cpu0.tv_nsec) * 1e-6;
    state.counters["all_cpu_ms"] =
        cpu / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["shadow_texels"] = renderer->LastStats().ShadowTexelsDrawn;
    state.counters["meshes"] = renderer->LastStats().Meshes;
    state.counters["triangles"] = renderer->LastStats().Triangles;
    state.counters["batched"] = renderer->LastStats().BatchedMeshes;
    state.counters["draws"] =
        renderer->LastStats().Meshes - renderer->LastStats().BatchedMeshes + renderer->LastStats().Batches;
    if (const char* shot = std::getenv("TH_RENDER_SCREENSHOT"); shot && *shot)
        renderer->SavePng(std::string(shot) + "-" + std::to_string(state.range(0)) + "-" +
                          std::to_string(state.range(1)) + std::to_string(state.range(2)) +
                          std::to_string(state.range(3)) + std::to_string(state.range(4)) + ".png");
}

} // namespace

BENCHMARK(BM_Level8Render)
    ->ArgNames({"width", "classic", "aa", "batch", "moving"})
    ->Args({540, 1, 0, 0, 0})
    ->Args({540, 0, 0, 1, 0})
    ->Args({540, 0, 1, 1, 0})
    ->Args({540, 0, 2, 0, 0})
    ->Args({540, 0, 2, 1, 0})
    ->Args({540, 1, 0, 0, 1})
    ->Args({540, 0, 2, 1, 1})
    ->Args({1080, 1, 0, 0, 0})
    ->Args({1080, 0, 0, 1, 0})
    ->Args({1080, 0, 2, 0, 0})
    ->Args({1080, 0, 2, 1, 0})
    ->Args({1080, 1, 0, 0, 1})
    ->Args({1080, 0, 2, 1, 1})
    ->Unit(benchmark::kMillisecond);
