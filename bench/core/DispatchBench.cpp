// Per-frame dispatch of components beside a plain loop of virtual calls doing the same work.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"

namespace {
constexpr int k_Count = 10000;

struct Ticker : th::Component {
    int Ticks = 0;
    void Update() override { benchmark::DoNotOptimize(++Ticks); }
    void LateUpdate() override { benchmark::DoNotOptimize(++Ticks); }
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
    virtual void LateUpdate() = 0;
};
struct PlainTicker : PlainBase {
    int Ticks = 0;
    void Update() override { benchmark::DoNotOptimize(++Ticks); }
    void LateUpdate() override { benchmark::DoNotOptimize(++Ticks); }
};

// Baseline: 10,000 objects behind pointers; a frame makes the same two calls per object
// (per-frame and after-frame) that the engine makes.
void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objs;
    for (int i = 0; i < k_Count; ++i) objs.push_back(std::make_unique<PlainTicker>());
    for (auto _ : state) {
        for (auto& o : objs) o->Update();
        for (auto& o : objs) o->LateUpdate();
    }
    state.SetItemsProcessed(state.iterations() * k_Count);
}
BENCHMARK(BM_PlainVirtualLoop);

// Baseline on the very same component objects: a plain loop of the two virtual calls, so memory
// layout is equal and only the dispatch differs.
void BM_PlainLoopOverEngineComponents(benchmark::State& state) {
    th::Engine e;
    for (int i = 0; i < k_Count; ++i) e.CreateObject("t")->AddComponent<Ticker>();
    std::vector<th::Component*> comps;
    for (Ticker* t : e.FindObjectsOfType<Ticker>()) comps.push_back(t);
    for (auto _ : state) {
        for (th::Component* c : comps) c->Update();
        for (th::Component* c : comps) c->LateUpdate();
    }
    state.SetItemsProcessed(state.iterations() * k_Count);
}
BENCHMARK(BM_PlainLoopOverEngineComponents);

// The engine's per-frame walk over the same number of enabled components.
void BM_EngineUpdateWalk(benchmark::State& state) {
    th::Engine e;
    e.GetTime().FixedDeltaTime = 0; // no physics steps: only the per-frame hooks
    const int disabled = static_cast<int>(state.range(0));
    for (int i = 0; i < k_Count; ++i) e.CreateObject("t")->AddComponent<Ticker>();
    for (int i = 0; i < disabled; ++i) e.CreateObject("off")->AddComponent<Ticker>()->SetEnabled(false);
    e.Step(1.f / 60);
    for (auto _ : state) e.Step(1.f / 60);
    state.SetItemsProcessed(state.iterations() * k_Count);
    state.counters["disabled"] = disabled;
}
BENCHMARK(BM_EngineUpdateWalk)->Arg(0)->Arg(90000);
} // namespace

BENCHMARK_MAIN();
