// 10,000 concurrent float tweens advanced one frame per iteration: our pool beside tweeny doing
// the same work (out-quad, restart at the end), plus heap allocations counted per frame.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include <tweeny/tweeny.h>

#include <benchmark/benchmark.h>

#include "platform/tween/TweenSystem.h"

namespace {
// Counts calls to operator new in the whole process. It is atomic because any thread may allocate,
// and constant-initialized, so allocations made before main are counted correctly too.
std::atomic<std::uint64_t> g_Allocations{0};
} // namespace

// The counting operators pair malloc with free; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t i_Size) {
    // Relaxed order is enough: only the total is read, and no other data depends on it.
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like running out of memory here, so an empty
    // request asks for one byte.
    if (void* p = std::malloc(i_Size ? i_Size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, so an array allocation is counted once.
void* operator new[](std::size_t i_Size) { return operator new(i_Size); }
// Memory from the operators above comes from malloc, so each of these delete forms has to release
// it with free.
void operator delete(void* i_P) noexcept { std::free(i_P); }
void operator delete[](void* i_P) noexcept { std::free(i_P); }
void operator delete(void* i_P, std::size_t) noexcept { std::free(i_P); }
void operator delete[](void* i_P, std::size_t) noexcept { std::free(i_P); }

namespace {

constexpr int k_Count = 10000;
// 30 frames of 16 ms are 0.48 s, less than the shortest tween of 1 s, so no tween has restarted
// yet when timing begins.
constexpr int k_WarmUpFrames = 30;
// Both sides step by the same whole 16 ms (tweeny takes integer milliseconds).
constexpr std::uint32_t k_DtMs = 16;
constexpr float k_Dt = float(k_DtMs) / 1000;

// Tween 0 lasts 1 s, tween 99 lasts 1.99 s and tween 100 is back at 1 s. In 16 ms steps these end
// after 63 and 125 frames.
float DurationOf(int i_I) { return 1.f + float(i_I % 100) * 0.01f; } // 1 .. 1.99 s, so restarts spread out

// Runs the warm-up, then times i_Frame and reports its allocations. The count is taken after the
// warm-up, so set-up and first-frame allocations stay out of it.
template <class Frame> void RunFrames(benchmark::State& i_State, Frame&& i_Frame) {
    for (int i = 0; i < k_WarmUpFrames; ++i) i_Frame();
    const std::uint64_t before = g_Allocations.load();
    std::int64_t frames = 0;
    for (auto _ : i_State) {
        i_Frame();
        ++frames;
    }
    const std::uint64_t allocations = g_Allocations.load() - before;
    i_State.SetItemsProcessed(frames * i_State.range(0));
    // The test avoids a division by zero when no frame ran.
    i_State.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    i_State.counters["allocs_total"] = double(allocations);
}

void BM_TweenSystem_Pointer(benchmark::State& i_State) {
    th::TweenSystem tweens(k_Count);
    // Sized once and not resized afterwards, because the tweens keep pointers to its elements. The
    // benchmark's argument may not exceed k_Count, or the loop would index past the end.
    std::vector<float> values(k_Count, 0.f);
    for (int i = 0; i < int(i_State.range(0)); ++i)
        tweens.To(&values[i], 1.f, DurationOf(i))
            .SetEase(th::eEase::OutQuad)
            .SetLoops(-1, th::eLoopType::Restart);
    RunFrames(i_State, [&] {
        tweens.Update(th::eTweenUpdate::Normal, k_Dt, k_Dt);
        benchmark::DoNotOptimize(values.data());
    });
}
BENCHMARK(BM_TweenSystem_Pointer)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TweenSystem_GetterSetter(benchmark::State& i_State) {
    th::TweenSystem tweens(k_Count);
    std::vector<float> values(k_Count, 0.f);
    for (int i = 0; i < int(i_State.range(0)); ++i) {
        float* v = &values[i];
        // Both lambdas copy the pointer v; capturing it by reference would dangle once this pass
        // of the loop ends. Against the pointer version, this run shows the cost of going through
        // callables.
        tweens.To([v] { return *v; }, [v](const float& x) { *v = x; }, 1.f, DurationOf(i))
            .SetEase(th::eEase::OutQuad)
            .SetLoops(-1, th::eLoopType::Restart);
    }
    RunFrames(i_State, [&] {
        tweens.Update(th::eTweenUpdate::Normal, k_Dt, k_Dt);
        benchmark::DoNotOptimize(values.data());
    });
}
BENCHMARK(BM_TweenSystem_GetterSetter)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Tweeny(benchmark::State& i_State) {
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(k_Count);
    std::vector<float> values(k_Count, 0.f);
    // tweeny takes its duration in whole milliseconds, so tween 50 with 1.5 s becomes 1500.
    for (int i = 0; i < int(i_State.range(0)); ++i)
        tweens.push_back(tweeny::from(0.f)
                             .to(1.f)
                             .during(static_cast<std::uint32_t>(DurationOf(i) * 1000))
                             .via(tweeny::easing::quadraticOut));
    RunFrames(i_State, [&] {
        for (int i = 0; i < int(i_State.range(0)); ++i) {
            auto& t = tweens[i];
            values[i] = t.step(k_DtMs);
            // A 1000 ms tween reaches its end on step 63, at 1008 ms. The end value is stored for
            // that frame, and the next step starts from 0 with the extra 8 ms dropped.
            if (t.progress() >= 1.f) t.seek(0); // restart, like an endless Restart loop
        }
        benchmark::DoNotOptimize(values.data());
    });
}
BENCHMARK(BM_Tweeny)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
