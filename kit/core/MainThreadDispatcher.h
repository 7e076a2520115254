#pragma once
// Runs work from other threads on the main thread. Any thread may Enqueue; every dispatcher drains
// the one process-wide queue in its per-frame step. The queue's lock is re-entrant and the main
// thread holds it for the whole drain, so work queued during a drain (from the drain itself) runs in
// the same drain, and other threads that enqueue meanwhile wait until it ends.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "kit/core/InlineAction.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace th {
class Scene;
}

namespace VelmoraSDKSlim {

class MainThreadDispatcher : public th::Component {
public:
    MainThreadDispatcher();
    ~MainThreadDispatcher() override;

    /// The registered dispatcher; throws std::runtime_error when none is registered. Any thread.
    static MainThreadDispatcher& Instance();
    /// True when a live dispatcher is registered. Any thread.
    static bool Exists();

    /// Queues the start of a routine on this dispatcher; its first step runs inside the drain. Any thread.
    void Enqueue(th::Routine i_Routine);
    /// Queues an action; it runs inside the next drain. Any thread; no allocation for small captures.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, th::Routine> &&
                                                std::is_invocable_v<std::decay_t<F>&>>>
    void Enqueue(F&& i_Action) {
        Push(InlineAction(std::forward<F>(i_Action)), -1.f);
    }
    /// Queues an action that runs once i_DelaySeconds of real time (whatever the time scale) have
    /// passed after the drain that starts it. Any thread.
    template <class F, class = std::enable_if_t<std::is_invocable_v<std::decay_t<F>&>>>
    void Enqueue(F&& i_Action, float i_DelaySeconds) {
        Push(InlineAction(std::forward<F>(i_Action)), i_DelaySeconds < 0 ? 0.f : i_DelaySeconds);
    }

    /// Registers the first dispatcher. A second one while it is registered throws std::logic_error
    /// naming both, except a reloaded scene's copy of one that survived the load, which stays
    /// unregistered; the registered one keeps draining either way.
    void Awake() override;
    /// Drains the queue. Main thread.
    void Update() override;
    void OnDestroy() override;

    /// Work waiting in the queue. Any thread.
    static std::size_t QueuedCount();

    static void Reflect(th::Reflector<MainThreadDispatcher>&) {}

private:
    void Push(InlineAction&& i_Action, float i_Delay);
    void OnSceneLoaded(th::Scene& i_Scene);

    const std::uint32_t m_Id; // tells queued work apart from a later dispatcher at the same address
    bool m_Subscribed = false;
};

} // namespace VelmoraSDKSlim
