// Main-thread dispatcher: producers on other threads enqueue small actions while the main thread
// drains, beside moodycamel's lock-free ConcurrentQueue and a plain mutex + deque doing the same
// work. Arguments: producers, and the cores that the producers and the main thread are pinned to
// (the first N of those the process may use; 0: all of them). "allocs/item" counts heap
// allocations during the timed loop (after warm-up).
#include "kit/core/MainThreadDispatcher.h"

#include <benchmark/benchmark.h>
#include <concurrentqueue/concurrentqueue.h>

#include <sched.h>

#include <atomic>
#include <barrier>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"

// Counting replacements of the global allocation functions; GCC flags the malloc/free pair once
// they are inlined into new/delete expressions, which is what a replacement is for.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
std::atomic<long> g_Allocs{0};
}

void* operator new(std::size_t i_Size) {
    g_Allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(i_Size ? i_Size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* i_P) noexcept { std::free(i_P); }
void operator delete(void* i_P, std::size_t) noexcept { std::free(i_P); }

namespace {
using VelmoraSDKSlim::MainThreadDispatcher;

constexpr int k_PerProducer = 4096;

struct DispatcherQueue {
    th::Engine Engine;
    MainThreadDispatcher* D = Engine.CreateObject("Dispatcher")->AddComponent<MainThreadDispatcher>();
    template <class F> void Push(F&& i_F) { D->Enqueue(std::forward<F>(i_F)); }
    void Drain() { D->Update(); }
};

struct MoodyQueue {
    moodycamel::ConcurrentQueue<std::function<void()>> Q;
    template <class F> void Push(F&& i_F) { Q.enqueue(std::function<void()>(std::forward<F>(i_F))); }
    void Drain() {
        std::function<void()> fn;
        while (Q.try_dequeue(fn)) fn();
    }
};

struct MutexDequeQueue {
    std::mutex M;
    std::deque<std::function<void()>> Q;
    template <class F> void Push(F&& i_F) {
        std::lock_guard lock(M);
        Q.emplace_back(std::forward<F>(i_F));
    }
    void Drain() {
        std::lock_guard lock(M);
        while (!Q.empty()) {
            std::function<void()> fn = std::move(Q.front());
            Q.pop_front();
            fn();
        }
    }
};

// The first i_Cores CPUs of those the process may use (all of them for 0 or more than there are).
cpu_set_t FirstCores(int i_Cores) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    if (i_Cores <= 0) return allowed;
    cpu_set_t out;
    CPU_ZERO(&out);
    for (int c = 0, taken = 0; c < CPU_SETSIZE && taken < i_Cores; ++c)
        if (CPU_ISSET(c, &allowed)) {
            CPU_SET(c, &out);
            ++taken;
        }
    return out;
}

// Pins the calling thread to i_Set while it lives, then puts it back where it was.
struct Pinned {
    cpu_set_t Before;
    explicit Pinned(const cpu_set_t& i_Set) {
        sched_getaffinity(0, sizeof Before, &Before);
        sched_setaffinity(0, sizeof i_Set, &i_Set);
    }
    ~Pinned() { sched_setaffinity(0, sizeof Before, &Before); }
};

// Producers stay alive across iterations; each iteration they queue k_PerProducer actions apiece
// and the main thread drains until every action has run.
template <class Q> void Producers(benchmark::State& state) {
    const int producers = static_cast<int>(state.range(0));
    const cpu_set_t cores = FirstCores(static_cast<int>(state.range(1)));
    state.counters["cores"] = CPU_COUNT(&cores);
    Pinned mainPinned(cores);
    const long total = static_cast<long>(producers) * k_PerProducer;
    Q queue;
    long done = 0; // main thread only: the actions run there
    std::barrier start(producers + 1);
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back([&] {
            Pinned pinned(cores);
            for (;;) {
                start.arrive_and_wait();
                if (stop.load()) return;
                for (int i = 0; i < k_PerProducer; ++i) queue.Push([&done, i] { done += (i >= 0); });
            }
        });
    auto round = [&] {
        done = 0;
        start.arrive_and_wait();
        while (done < total) queue.Drain();
    };
    round(); // warm-up: queues reach their working size
    round();
    const long allocsBefore = g_Allocs.load();
    for (auto _ : state) round();
    const long allocs = g_Allocs.load() - allocsBefore;
    stop.store(true);
    start.arrive_and_wait();
    for (auto& t : threads) t.join();
    state.SetItemsProcessed(state.iterations() * total);
    state.counters["allocs/item"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations() * total);
}

// One producer, then eight on all cores, on four and on two (more threads than cores).
void Shapes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"producers", "cores"});
    for (auto [producers, cores] : {std::pair{1, 0}, {8, 0}, {8, 4}, {8, 2}}) b->Args({producers, cores});
    b->UseRealTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK_TEMPLATE(Producers, DispatcherQueue)->Apply(Shapes);
BENCHMARK_TEMPLATE(Producers, MoodyQueue)->Apply(Shapes);
BENCHMARK_TEMPLATE(Producers, MutexDequeQueue)->Apply(Shapes);

} // namespace

BENCHMARK_MAIN();
