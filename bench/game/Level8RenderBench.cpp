// The renderer's own cost for a frame of level 8 in play (the whole room in view, six bodies, the
// HUD over it), drawn again with nothing moved: today's renderer (the classic switch) beside the
// new one at 540 × 960 and 1080 × 1920, each anti-aliasing choice, the still meshes batched or
// not. Each frame is finished by the GPU before the next.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameSession.h"
#include "game/hud/UIManager.h"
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
// 1 multisampling, 2 post-process), 1 to batch the still meshes.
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
    for (int i = 0; i < 40; ++i) renderer->RenderFrame(); // still meshes settle into their batches
    glFinish();
    for (auto _ : state) {
        renderer->RenderFrame();
        glFinish();
    }
    state.counters["meshes"] = renderer->LastStats().Meshes;
    state.counters["batched"] = renderer->LastStats().BatchedMeshes;
    state.counters["draws"] =
        renderer->LastStats().Meshes - renderer->LastStats().BatchedMeshes + renderer->LastStats().Batches;
    if (const char* shot = std::getenv("TH_RENDER_SCREENSHOT"); shot && *shot)
        renderer->SavePng(std::string(shot) + "-" + std::to_string(state.range(0)) + "-" +
                          std::to_string(state.range(1)) + std::to_string(state.range(2)) +
                          std::to_string(state.range(3)) + ".png");
}

} // namespace

BENCHMARK(BM_Level8Render)
    ->ArgNames({"width", "classic", "aa", "batch"})
    ->Args({540, 1, 0, 0})
    ->Args({540, 0, 0, 1})
    ->Args({540, 0, 1, 1})
    ->Args({540, 0, 2, 0})
    ->Args({540, 0, 2, 1})
    ->Args({1080, 1, 0, 0})
    ->Args({1080, 0, 0, 1})
    ->Args({1080, 0, 2, 0})
    ->Args({1080, 0, 2, 1})
    ->Unit(benchmark::kMillisecond);
