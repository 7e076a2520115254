// The camera's framing beside the frame it runs in: level 8 (six bodies, every kind of disposal
// point) headless at its start, one whole frame, and the framing's own work for one frame (the
// play area, the bounds of what is kept in view and the nearest place that keeps it there).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/GameSession.h"
#include "game/camera/CameraBehaviour.h"
#include "game/camera/CameraFraming.h"
#include "game/hud/PlayArea.h"
#include "platform/render/Camera.h"

namespace {

AppOptions Level8() {
    AppOptions o;
    o.Headless = true;
    o.Scene = "Game";
    o.NoSplash = true;
    o.Level = 8;
    o.DataDir = (std::filesystem::temp_directory_path() / "th-bench-camera-framing").string();
    std::filesystem::remove_all(o.DataDir);
    return o;
}

void BM_Level8FrameHeadless(benchmark::State& state) {
    GameSession game(Level8());
    for (int i = 0; i < 10; ++i) game.Frame();
    for (auto _ : state) game.Frame();
}
BENCHMARK(BM_Level8FrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_Level8CameraFraming(benchmark::State& state) {
    GameSession game(Level8());
    for (int i = 0; i < 10; ++i) game.Frame();
    auto* rig = game.Engine().FindObjectOfType<CameraBehaviour>();
    th::Camera* camera = rig ? rig->GetGameObject().GetComponentInChildren<th::Camera>() : nullptr;
    if (!camera) {
        state.SkipWithError("no level camera");
        return;
    }
    CameraFraming framing;
    for (auto _ : state) framing.Apply(rig->GetTransform(), *camera, 1.f / 60);
}
BENCHMARK(BM_Level8CameraFraming)->Unit(benchmark::kMicrosecond);

// The play area alone: the top HUD's panels and the banner's rectangle, looked at every frame.
void BM_Level8PlayArea(benchmark::State& state) {
    GameSession game(Level8());
    for (int i = 0; i < 10; ++i) game.Frame();
    PlayArea area;
    for (auto _ : state) benchmark::DoNotOptimize(area.Rect(game.Engine()));
}
BENCHMARK(BM_Level8PlayArea)->Unit(benchmark::kMicrosecond);

} // namespace
