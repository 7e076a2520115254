// Loading the game scene: in the background (a slice per frame while an empty scene runs, held at
// 90 %, then activated) beside loading it synchronously, and the first frame after each. Wall-clock
// milliseconds per whole load; the counters split the background load into its phases.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/GameSession.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr float k_Frame = 1.f / 60;

double Ms(Clock::duration i_D) { return std::chrono::duration<double, std::milli>(i_D).count(); }

AppOptions Options() {
    AppOptions o;
    o.Headless = true;
    o.Scene.clear(); // the engine starts empty; the bench asks for the game scene itself
    o.DataDir = (std::filesystem::temp_directory_path() / "th-bench-scene-load").string();
    return o;
}

void BM_GameSceneBackgroundLoad(benchmark::State& state) {
    double to90 = 0, activation = 0, firstFrame = 0, frames = 0;
    for (auto _ : state) {
        GameSession game(Options());
        th::Engine& e = game.Engine();
        game.Frame();
        const auto start = Clock::now();
        auto op = e.LoadSceneAsync("Game");
        op->AllowSceneActivation = false;
        while (op->Progress < 0.9f && !op->IsDone) {
            e.Step(k_Frame);
            frames += 1;
        }
        const auto ninety = Clock::now();
        op->AllowSceneActivation = true;
        e.Step(k_Frame);
        const auto activated = Clock::now();
        e.Step(k_Frame);
        const auto first = Clock::now();
        if (!op->IsDone || !op->Error.empty()) state.SkipWithError("the game scene did not load");
        state.SetIterationTime(std::chrono::duration<double>(activated - start).count());
        to90 += Ms(ninety - start);
        activation += Ms(activated - ninety);
        firstFrame += Ms(first - activated);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["to90_ms"] = to90 / n;
    state.counters["activation_frame_ms"] = activation / n;
    state.counters["first_frame_ms"] = firstFrame / n;
    state.counters["frames_to_90"] = frames / n;
}
BENCHMARK(BM_GameSceneBackgroundLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_GameSceneSynchronousLoad(benchmark::State& state) {
    double firstFrame = 0;
    for (auto _ : state) {
        GameSession game(Options());
        th::Engine& e = game.Engine();
        game.Frame();
        const auto start = Clock::now();
        e.LoadScene("Game");
        const auto loaded = Clock::now();
        e.Step(k_Frame);
        const auto first = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(loaded - start).count());
        firstFrame += Ms(first - loaded);
    }
    state.counters["first_frame_ms"] = firstFrame / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GameSceneSynchronousLoad)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
