#include "kit/core/MainThreadDispatcher.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace VelmoraSDKSlim {

namespace {

struct Work {
    MainThreadDispatcher* Target = nullptr;
    std::uint64_t TargetId = 0;
    th::Routine Body;     // a routine to start, or
    InlineAction Action;  // an action to run
    float Delay = -1;     // >= 0: the action waits this many real seconds first
};

// Ring buffer that only grows, so a queue that has reached its working size never allocates.
struct ExecutionQueue {
    std::recursive_mutex Lock;
    std::vector<Work> Slots = std::vector<Work>(256);
    std::size_t Head = 0;
    std::size_t Count = 0;
    // Count as seen without the lock: lets an idle drain skip locking. Written under the lock.
    std::atomic<std::size_t> Pending{0};

    void Push(Work&& i_W) {
        if (Count == Slots.size()) Grow();
        Slots[(Head + Count) & (Slots.size() - 1)] = std::move(i_W);
        Pending.store(++Count, std::memory_order_release);
    }
    Work Pop() {
        Work w = std::move(Slots[Head]);
        Head = (Head + 1) & (Slots.size() - 1);
        Pending.store(--Count, std::memory_order_release);
        return w;
    }
    void Grow() {
        std::vector<Work> bigger(Slots.size() * 2);
        for (std::size_t i = 0; i < Count; ++i) bigger[i] = std::move(Slots[(Head + i) & (Slots.size() - 1)]);
        Slots = std::move(bigger);
        Head = 0;
    }
};

ExecutionQueue& Queue() {
    static ExecutionQueue s_Queue;
    return s_Queue;
}

std::atomic<MainThreadDispatcher*> s_Registered{nullptr};
std::atomic<std::uint64_t> s_NextId{1};

// Dispatchers whose memory is still there (main thread only): queued work checks its target here.
struct LiveEntry {
    MainThreadDispatcher* D;
    std::uint64_t Id;
};
std::vector<LiveEntry>& Live() {
    static std::vector<LiveEntry> s_Live;
    return s_Live;
}

th::Routine RunAfterRealSeconds(InlineAction i_Action, float i_Seconds) {
    co_await th::WaitForRealSeconds{i_Seconds};
    i_Action();
}

} // namespace

MainThreadDispatcher::MainThreadDispatcher() : m_Id(s_NextId.fetch_add(1, std::memory_order_relaxed)) {
    Live().push_back({this, m_Id});
}

MainThreadDispatcher::~MainThreadDispatcher() {
    MainThreadDispatcher* self = this;
    s_Registered.compare_exchange_strong(self, nullptr);
    auto& live = Live();
    live.erase(std::remove_if(live.begin(), live.end(), [&](const LiveEntry& e) { return e.D == this; }), live.end());
}

MainThreadDispatcher& MainThreadDispatcher::Instance() {
    MainThreadDispatcher* d = s_Registered.load(std::memory_order_acquire);
    if (!d)
        throw std::runtime_error(
            "MainThreadDispatcher: no dispatcher object is present in the scene; add a MainThreadDispatcher "
            "component to a scene object");
    return *d;
}

bool MainThreadDispatcher::Exists() { return s_Registered.load(std::memory_order_acquire) != nullptr; }

std::size_t MainThreadDispatcher::QueuedCount() {
    ExecutionQueue& q = Queue();
    std::lock_guard lock(q.Lock);
    return q.Count;
}

void MainThreadDispatcher::Enqueue(th::Routine i_Routine) {
    Work w;
    w.Target = this;
    w.TargetId = m_Id;
    w.Body = std::move(i_Routine);
    ExecutionQueue& q = Queue();
    std::lock_guard lock(q.Lock);
    q.Push(std::move(w));
}

void MainThreadDispatcher::Push(InlineAction&& i_Action, float i_Delay) {
    ExecutionQueue& q = Queue();
    std::lock_guard lock(q.Lock);
    if (q.Count == q.Slots.size()) q.Grow();
    Work& slot = q.Slots[(q.Head + q.Count) & (q.Slots.size() - 1)];
    slot.Target = this;
    slot.TargetId = m_Id;
    slot.Action = std::move(i_Action);
    slot.Delay = i_Delay;
    q.Pending.store(++q.Count, std::memory_order_release);
}

void MainThreadDispatcher::Awake() {
    th::Component::Awake();
    MainThreadDispatcher* none = nullptr;
    if (s_Registered.compare_exchange_strong(none, this, std::memory_order_acq_rel)) {
        GetEngine().SceneLoaded.Add(this, &MainThreadDispatcher::OnSceneLoaded);
        m_Subscribed = true;
        if (!GetGameObject().Parent()) GetEngine().MarkPersistent(&GetGameObject());
    } else {
        // A second dispatcher unregisters the first; the scene-loaded notice registers the first again.
        s_Registered.store(nullptr, std::memory_order_release);
    }
}

void MainThreadDispatcher::OnSceneLoaded(th::Scene&) {
    MainThreadDispatcher* none = nullptr;
    s_Registered.compare_exchange_strong(none, this, std::memory_order_acq_rel);
}

void MainThreadDispatcher::OnDestroy() {
    th::Component::OnDestroy();
    if (m_Subscribed) GetEngine().SceneLoaded.Remove(this, &MainThreadDispatcher::OnSceneLoaded);
    m_Subscribed = false;
    MainThreadDispatcher* self = this;
    s_Registered.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

void MainThreadDispatcher::Update() {
    th::Component::Update();
    ExecutionQueue& q = Queue();
    // Nothing queued: work that lands right after this check runs in the next drain, as it would
    // after a drain that had just released the lock.
    if (q.Pending.load(std::memory_order_acquire) == 0) return;
    // A producer holds the lock only for one append: retrying briefly beats sleeping on it, and
    // keeps producers' unlocks from having to wake the main thread.
    std::unique_lock lock(q.Lock, std::try_to_lock);
    for (int spin = 0; !lock.owns_lock() && spin < 64; ++spin) lock.try_lock();
    if (!lock.owns_lock()) lock.lock();
    while (q.Count > 0) {
        Work w = q.Pop();
        MainThreadDispatcher* target = nullptr;
        for (const LiveEntry& e : Live())
            if (e.D == w.Target && e.Id == w.TargetId) target = e.D;
        if (!target || !target->IsAlive() || target->IsDestroyRequested() ||
            !target->GetGameObject().ActiveInHierarchy()) {
            th::Log::Warning("MainThreadDispatcher: queued work dropped, its dispatcher is destroyed or inactive");
            continue;
        }
        if (w.Body.Valid()) {
            target->StartRoutine(std::move(w.Body));
        } else if (w.Delay >= 0) {
            target->StartRoutine(RunAfterRealSeconds(std::move(w.Action), w.Delay));
        } else {
            // Same as a one-step routine, without creating one.
            try {
                w.Action();
            } catch (const std::exception& e) {
                th::Log::Error("MainThreadDispatcher: queued action threw: ", e.what());
            }
        }
    }
}

} // namespace VelmoraSDKSlim
