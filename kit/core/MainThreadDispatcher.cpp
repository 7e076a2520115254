#include "kit/core/MainThreadDispatcher.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "kit/core/ReentrantSpinLock.h"
#include "platform/core/Engine.h"
#include "platform/core/HookGuard.h"
#include "platform/core/Log.h"

namespace VelmoraSDKSlim {

namespace {

// One queued item, one cache line: a producer's append writes a single line. A routine to start
// travels as an action that starts it on its target.
struct Work {
    InlineAction Action;
    MainThreadDispatcher* Target = nullptr;
    std::uint32_t TargetId = 0;
    float Delay = -1; // >= 0: the action waits this many real seconds first
};
static_assert(sizeof(Work) == 64);

// Fixed blocks that never move: an action runs in its slot, even while it queues more work (which
// may add a block). Used-up blocks go to a free list, so a queue at its working size never allocates.
constexpr std::size_t k_BlockSlots = 128;
struct alignas(64) Block {
    Work Slots[k_BlockSlots];
    Block* Next = nullptr;
};

// The lock and the count sit on cache lines of their own: the main thread's lock-free look at the
// count must not pull the lock's line away from a producer between its lock and unlock.
struct ExecutionQueue {
    alignas(64) ReentrantSpinLock Lock;
    // Items queued. Written under the lock; read without it so an idle drain skips locking.
    alignas(64) std::atomic<std::size_t> Count{0};
    alignas(64) Block* Head = nullptr;
    Block* Tail = nullptr;
    std::size_t HeadIndex = 0;
    std::size_t TailIndex = 0;
    Block* Free = nullptr;
    bool Draining = false; // main thread, under the lock

    ExecutionQueue() { Head = Tail = new Block; }
    ~ExecutionQueue() {
        for (Block* lists[] = {Head, Free}; Block * b : lists)
            while (b) delete std::exchange(b, b->Next);
    }

    // Under the lock.
    Work& Append() {
        if (TailIndex == k_BlockSlots) {
            Block* b = Free ? std::exchange(Free, Free->Next) : new Block;
            b->Next = nullptr;
            Tail->Next = b;
            Tail = b;
            TailIndex = 0;
        }
        Work& w = Tail->Slots[TailIndex++];
        Count.store(Count.load(std::memory_order_relaxed) + 1, std::memory_order_release);
        return w;
    }
    // Under the lock, with no action of the drain running: the slot stays valid until the next
    // TakeHead (appends never reach it before then).
    Work& TakeHead() {
        if (HeadIndex == k_BlockSlots) {
            Block* used = std::exchange(Head, Head->Next);
            used->Next = std::exchange(Free, used);
            HeadIndex = 0;
        }
        Count.store(Count.load(std::memory_order_relaxed) - 1, std::memory_order_release);
        return Head->Slots[HeadIndex++];
    }
    // Under the lock, with no action of the drain running: an empty queue starts its block over.
    void Rewind() {
        if (Count.load(std::memory_order_relaxed) == 0) HeadIndex = TailIndex = 0;
    }
};

ExecutionQueue& Queue() {
    static ExecutionQueue s_Queue;
    return s_Queue;
}

std::atomic<MainThreadDispatcher*> s_Registered{nullptr};
std::atomic<std::uint32_t> s_NextId{1};

// Dispatchers whose memory is still there (main thread only): queued work checks its target here.
struct LiveEntry {
    MainThreadDispatcher* D;
    std::uint32_t Id;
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
    live.erase(std::remove_if(live.begin(), live.end(), [&](const LiveEntry& e) { return e.D == this; }),
               live.end());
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

std::size_t MainThreadDispatcher::QueuedCount() { return Queue().Count.load(std::memory_order_acquire); }

void MainThreadDispatcher::Enqueue(th::Routine i_Routine) {
    // Checked against the live dispatchers before it runs, so the raw pointer is safe there.
    Push(InlineAction(
             [target = this, r = std::move(i_Routine)]() mutable { target->StartRoutine(std::move(r)); }),
         -1.f);
}

void MainThreadDispatcher::Push(InlineAction&& i_Action, float i_Delay) {
    ExecutionQueue& q = Queue();
    std::lock_guard lock(q.Lock);
    Work& slot = q.Append();
    slot.Target = this;
    slot.TargetId = m_Id;
    slot.Delay = i_Delay;
    slot.Action = std::move(i_Action);
}

void MainThreadDispatcher::Awake() {
    th::Component::Awake();
    MainThreadDispatcher* none = nullptr;
    if (s_Registered.compare_exchange_strong(none, this, std::memory_order_acq_rel)) {
        GetEngine().SceneLoaded.Add(this, &MainThreadDispatcher::OnSceneLoaded);
        m_Subscribed = true;
        if (!GetGameObject().Parent()) GetEngine().MarkPersistent(&GetGameObject());
    } else if (MainThreadDispatcher* registered = s_Registered.load(std::memory_order_acquire)) {
        // The one registered keeps draining: clearing it would leave work from other threads
        // with nowhere to go. A reloaded scene's copy of a dispatcher that survived the load (the
        // same place in the tree) is expected and stays unregistered; any other second
        // dispatcher is a set-up fault.
        const bool survivor = registered->GetEngine().IsPersistent(&registered->GetGameObject()) &&
                              !GetEngine().IsPersistent(&GetGameObject()) &&
                              registered->GetGameObject().Path() == GetGameObject().Path();
        if (!survivor)
            throw std::logic_error("MainThreadDispatcher: '" + GetGameObject().Path() +
                                   "' is a second dispatcher while the one on '" +
                                   registered->GetGameObject().Path() +
                                   "' is registered; a scene carries one (the ads manager adds it to its own "
                                   "object when that has none)");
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
    if (q.Count.load(std::memory_order_acquire) == 0) return;
    std::lock_guard lock(q.Lock);
    // An action that steps a dispatcher again is inside this drain already: the outer loop runs
    // whatever it queues, and the slot it runs in must not be recycled under it.
    if (q.Draining) return;
    q.Draining = true;
    struct EndDrain {
        ExecutionQueue& Q;
        ~EndDrain() {
            Q.Rewind();
            Q.Draining = false;
        }
    } endDrain{q};
    const std::vector<LiveEntry>& live = Live();
    while (q.Count.load(std::memory_order_relaxed) > 0) {
        Work& w = q.TakeHead();
        MainThreadDispatcher* target = nullptr;
        for (const LiveEntry& e : live)
            if (e.D == w.Target && e.Id == w.TargetId) target = e.D;
        if (!target || !target->IsAlive() || target->IsDestroyRequested() ||
            !target->GetGameObject().ActiveInHierarchy()) {
            th::Log::Warning(
                "MainThreadDispatcher: queued work dropped, its dispatcher is destroyed or inactive");
        } else if (w.Delay >= 0) {
            target->StartRoutine(RunAfterRealSeconds(std::move(w.Action), w.Delay));
        } else {
            // Runs in its slot: same as a one-step routine, without creating one.
            th::HookGuard::Run("queued action", target, [&] { w.Action(); });
        }
        w.Action.Reset();
    }
}

} // namespace VelmoraSDKSlim
