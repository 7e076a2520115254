// Cost of keeping the blood count current: one brush stroke plus a read of the incrementally
// maintained count, beside the baseline of rescanning the whole texture for every refresh.
// 1024 x 1024 texels over a 10 x 10 floor; brush radii in hundredths of a world unit. Scattered
// strokes land anywhere (every row of the disc is a cache miss); sweeps follow the hose's path.
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/paint/ColorCounter.h"
#include "platform/paint/PaintSurface.h"

namespace {

const th::Color k_Blood{0.55f, 0.02f, 0.02f, 1.f};
const th::Color k_Floor{0.8f, 0.8f, 0.78f, 1.f};

struct Floor {
    th::Engine E;
    th::PaintSurface* Surface = nullptr;
    th::ColorCounter* Counter = nullptr;
    std::vector<th::Vector3> Points;
    Floor() {
        th::Engine::CreationBatch batch(E);
        auto* o = E.CreateObject("Floor");
        Surface = o->AddComponent<th::PaintSurface>();
        Surface->Width = Surface->Height = 1024;
        Surface->BaseColor = k_Floor;
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> pos(-4.5f, 4.5f);
        for (int i = 0; i < 64; ++i) Surface->Splats.push_back({{pos(rng), pos(rng)}, 0.6f, k_Blood, 0.8f});
        Counter = o->AddComponent<th::ColorCounter>();
        Counter->Color = k_Blood;
        for (int i = 0; i < 4096; ++i) Points.push_back({pos(rng), 0, pos(rng)});
        // The hose's path: a slow serpentine over the floor, 0.05 units between strokes.
        for (float z = -4.5f; z <= 4.5f && Path.size() < 4096; z += 0.4f)
            for (float x = -4.5f; x <= 4.5f && Path.size() < 4096; x += 0.05f)
                Path.push_back({(int(z * 10) / 4) % 2 ? -x : x, 0, z});
    }
    std::vector<th::Vector3> Path;
};

void BM_StrokeAndIncrementalRead(benchmark::State& state) {
    Floor f;
    const float radius = float(state.range(0)) / 100.f;
    std::size_t i = 0;
    for (auto _ : state) {
        const th::Vector3& p = f.Points[i++ & 4095];
        // Alternate blood and water so the texels keep changing.
        f.Surface->PaintDisc(p, radius, (i & 1) ? k_Blood : k_Floor, 0.7f, 1.f);
        benchmark::DoNotOptimize(f.Counter->Solid());
        benchmark::DoNotOptimize(f.Counter->Total());
    }
}
BENCHMARK(BM_StrokeAndIncrementalRead)->Arg(10)->Arg(30)->Arg(100);

// Strokes along the hose's path, as the water painter makes them (neighbouring texels stay in cache).
void BM_SweepStrokeAndIncrementalRead(benchmark::State& state) {
    Floor f;
    const float radius = float(state.range(0)) / 100.f;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ % f.Path.size();
        // Blood on the way out, water on the way back, so the texels keep changing.
        const bool back = (i / f.Path.size()) & 1;
        f.Surface->PaintDisc(f.Path[back ? f.Path.size() - 1 - k : k], radius, back ? k_Floor : k_Blood, 0.7f,
                             1.f);
        benchmark::DoNotOptimize(f.Counter->Solid());
        benchmark::DoNotOptimize(f.Counter->Total());
    }
}
BENCHMARK(BM_SweepStrokeAndIncrementalRead)->Arg(10)->Arg(30)->Arg(100);

// The same sweep with no counter attached: what painting costs by itself.
void BM_SweepStrokeWithoutCounter(benchmark::State& state) {
    Floor f;
    f.Counter->SetEnabled(false);
    const float radius = float(state.range(0)) / 100.f;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ % f.Path.size();
        const bool back = (i / f.Path.size()) & 1;
        f.Surface->PaintDisc(f.Path[back ? f.Path.size() - 1 - k : k], radius, back ? k_Floor : k_Blood, 0.7f,
                             1.f);
    }
}
BENCHMARK(BM_SweepStrokeWithoutCounter)->Arg(30);

void BM_StrokeAndFullRescan(benchmark::State& state) {
    Floor f;
    const float radius = float(state.range(0)) / 100.f;
    std::size_t i = 0;
    for (auto _ : state) {
        const th::Vector3& p = f.Points[i++ & 4095];
        f.Surface->PaintDisc(p, radius, (i & 1) ? k_Blood : k_Floor, 0.7f, 1.f);
        f.Counter->Recount();
        benchmark::DoNotOptimize(f.Counter->Solid());
    }
}
BENCHMARK(BM_StrokeAndFullRescan)->Arg(30);

// What the HUD's refresh pays with the incremental count: reading it.
void BM_CounterReadOnly(benchmark::State& state) {
    Floor f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.Counter->Solid());
        benchmark::DoNotOptimize(f.Counter->Total());
    }
}
BENCHMARK(BM_CounterReadOnly);

// The baseline alone: what a counter without incremental updates pays per refresh.
void BM_FullRescanOnly(benchmark::State& state) {
    Floor f;
    for (auto _ : state) {
        f.Counter->Recount();
        benchmark::DoNotOptimize(f.Counter->Solid());
    }
}
BENCHMARK(BM_FullRescanOnly);

// One HUD refresh (every 0.25 s) as the hose paints at its default 30 strokes a second: about 8
// sweep strokes, then the count. Incremental: the strokes with the counter attached, then a read.
// Rescan: the same strokes with no counter, then a full recount.
constexpr int k_StrokesPerRefresh = 8;

void BM_RefreshIncremental(benchmark::State& state) {
    Floor f;
    std::size_t i = 0;
    for (auto _ : state) {
        for (int s = 0; s < k_StrokesPerRefresh; ++s, ++i)
            f.Surface->PaintDisc(f.Path[i % f.Path.size()], 0.3f,
                                 ((i / f.Path.size()) & 1) ? k_Floor : k_Blood, 0.7f, 1.f);
        benchmark::DoNotOptimize(f.Counter->Solid());
    }
}
BENCHMARK(BM_RefreshIncremental)->Unit(benchmark::kMicrosecond);

void BM_RefreshRescan(benchmark::State& state) {
    Floor painted; // strokes land here, with no counter attached
    painted.Counter->SetEnabled(false);
    Floor counted; // a same-sized texture whose full recount stands in for rescanning the painted one
    std::size_t i = 0;
    for (auto _ : state) {
        for (int s = 0; s < k_StrokesPerRefresh; ++s, ++i)
            painted.Surface->PaintDisc(painted.Path[i % painted.Path.size()], 0.3f,
                                       ((i / painted.Path.size()) & 1) ? k_Floor : k_Blood, 0.7f, 1.f);
        counted.Counter->Recount();
        benchmark::DoNotOptimize(counted.Counter->Solid());
    }
}
BENCHMARK(BM_RefreshRescan)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
