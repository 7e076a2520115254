// A whole level played by the bot, headless: game seconds beside wall seconds (the speed-up over
// real time; the goal is 100x or more on one core), and where the wall time of a frame goes:
// physics, painting, the UI, the bot (its observer and planner) and the rest of the game.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "app/GameSession.h"
#include "game/autoplay/AutoplayRun.h"
#include "platform/core/FrameProfiler.h"

namespace {

// Which share of the frame a (hook, type) entry belongs to; everything else is the game's own
// logic and the engine's bookkeeping.
std::string CategoryOf(const th::FrameProfiler::Entry& i_E) {
    auto has = [&](const char* i_Part) { return i_E.Type.find(i_Part) != std::string::npos; };
    if (has("PhysicsWorld") || has("Rigidbody") || has("Collider") || has("Joint") || has("Rope"))
        return "physics";
    if (has("Paint") || has("ColorCounter")) return "paint";
    if (has("UiSystem") || has("Canvas") || has("RectTransform") || has("Image") || has("Text") ||
        has("Button") || has("Slider"))
        return "ui";
    if (has("Tween")) return "tweens";
    return "game";
}

// CPU seconds of this thread: on a shared machine closer to "one core's time" than wall time.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct LevelRun {
    double GameSeconds = 0, WallSeconds = 0, CpuSeconds = 0, BotSeconds = 0;
    long Frames = 0;
    std::map<std::string, double> Shares;
    bool Ok = false;
    std::string Failure;
};

LevelRun PlayLevel(AppOptions o, bool i_Profile) {
    GameSession game(o);
    AutoplaySettings settings;
    settings.Levels = 1;
    AutoplayRun run(game.Engine(), settings);
    th::FrameProfiler profiler;
    LevelRun r;
    // Timed from the frame the level is there (after the loading scene) to the frame it is done.
    while (!run.Done() && run.Failure().empty()) {
        const bool playing = run.CurrentLevel() >= 1;
        if (i_Profile && playing) game.Engine().SetProfiler(&profiler);
        const auto before = std::chrono::steady_clock::now();
        const double cpu = ThreadCpuSeconds();
        run.BeforeFrame();
        if (playing)
            r.BotSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
        if (!game.Frame()) break;
        run.AfterFrame();
        if (playing) r.CpuSeconds += ThreadCpuSeconds() - cpu;
    }
    game.Engine().SetProfiler(nullptr);
    r.Ok = run.Done();
    r.Failure = run.Failure();
    if (!run.Reports().empty()) {
        r.GameSeconds = run.Reports().back().GameSeconds;
        r.Frames = run.Reports().back().Frames;
        r.WallSeconds = run.Reports().back().WallSeconds;
    }
    if (i_Profile) {
        const double total = profiler.TotalSeconds() + r.BotSeconds;
        for (const auto& e : profiler.Entries()) r.Shares[CategoryOf(e)] += e.Seconds / total;
        r.Shares["bot"] = r.BotSeconds / total;
    }
    game.Quit();
    return r;
}

// A fresh data folder, removed afterwards, for one level.
LevelRun PlayLevel(int i_Level, bool i_Profile) {
    AppOptions o;
    o.Headless = true;
    o.Autoplay = true; // as tidyhand --autoplay runs: scene loads by object count, the same every run
    o.Level = i_Level;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("th-bench-autoplay-" + std::to_string(i_Level));
    std::filesystem::remove_all(dir);
    o.DataDir = dir.string();
    LevelRun r = PlayLevel(o, i_Profile);
    std::filesystem::remove_all(dir);
    return r;
}

// Wall time of the level as it runs, unprofiled: the speed-up figure.
void BM_LevelPlayedByTheBot(benchmark::State& state) {
    const int level = int(state.range(0));
    LevelRun last;
    for (auto _ : state) {
        last = PlayLevel(level, false);
        if (!last.Ok) {
            state.SkipWithError(("the bot did not finish: " + last.Failure).c_str());
            return;
        }
    }
    state.counters["game_s"] = last.GameSeconds;
    state.counters["frames"] = double(last.Frames);
    state.counters["wall_s"] = last.WallSeconds;
    state.counters["cpu_s"] = last.CpuSeconds;
    state.counters["speedup_wall_x"] = last.GameSeconds / last.WallSeconds;
    state.counters["speedup_cpu_x"] = last.GameSeconds / last.CpuSeconds;
    state.counters["bot_pct"] = 100 * last.BotSeconds / last.WallSeconds;
}
BENCHMARK(BM_LevelPlayedByTheBot)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same level with the frame profiler on: the share of each part of the frame, the mean of three
// plays (one alone is at the mercy of a shared machine).
void BM_LevelFrameShares(benchmark::State& state) {
    std::map<std::string, double> sum;
    int plays = 0;
    for (auto _ : state) {
        const LevelRun r = PlayLevel(int(state.range(0)), true);
        for (const auto& [name, share] : r.Shares) sum[name] += share;
        ++plays;
    }
    for (const auto& [name, share] : sum) state.counters[name + "_pct"] = 100 * share / plays;
}
BENCHMARK(BM_LevelFrameShares)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

// Baseline: the same number of frames of an engine with nothing in it.
void BM_EmptyEngineFrames(benchmark::State& state) {
    for (auto _ : state) {
        th::Engine e;
        for (long i = 0; i < state.range(0); ++i) e.Step(1.f / 60);
    }
}
BENCHMARK(BM_EmptyEngineFrames)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
