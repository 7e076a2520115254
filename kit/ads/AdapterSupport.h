#pragma once
// What the ad adapters share: their network client, the ad settings, handing notification work to
// the main thread, and the holder a test hook reports through when no request has set one.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "kit/config/AdsMediationEditor.h"
#include "kit/core/MainThreadDispatcher.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sdk/ads/IMaxSdk.h"

namespace VelmoraSDKSlim::AdapterSupport {

/// The MAX client of the unit's engine. Main thread.
th::IMaxSdk& MaxSdk(const th::Component& i_Unit);
/// The game settings' ad section; throws std::logic_error when no GameSettings asset exists.
const AdsMediationEditor& AdsSettings();
/// True inside the editor. Main thread.
bool IsEditor(const th::Component& i_Unit);

/// Runs the action on the main thread at the dispatcher's next drain, after what was posted before
/// it. Any thread; throws when no dispatcher is registered.
template <class F> void PostToMainThread(F&& i_Action) {
    MainThreadDispatcher::Instance().Enqueue(std::forward<F>(i_Action));
}
/// As PostToMainThread, once i_DelaySeconds of real time have passed after that drain.
template <class F> void PostToMainThread(F&& i_Action, float i_DelaySeconds) {
    MainThreadDispatcher::Instance().Enqueue(std::forward<F>(i_Action), i_DelaySeconds);
}

/// As PostToMainThread, on the unit itself: the action is skipped when the unit is gone by then
/// (a notification may be handed over just before the unit is destroyed).
template <class T, class F> void PostToUnit(const th::Ref<T>& i_Unit, F&& i_Action) {
    PostToMainThread([i_Unit, action = std::forward<F>(i_Action)]() mutable {
        if (T* unit = i_Unit.Get()) action(*unit);
    });
}
/// As PostToUnit, once i_DelaySeconds of real time have passed after that drain.
template <class T, class F> void PostToUnit(const th::Ref<T>& i_Unit, F&& i_Action, float i_DelaySeconds) {
    PostToMainThread(
        [i_Unit, action = std::forward<F>(i_Action)]() mutable {
            if (T* unit = i_Unit.Get()) action(*unit);
        },
        i_DelaySeconds);
}

/// A unit's test hooks report through the current holder; without one they make a fresh holder
/// that carries the global listeners, so those still hear the simulated events.
template <class H> H& EnsureHolder(std::shared_ptr<H>& io_Holder, const H& i_Global) {
    if (!io_Holder) {
        io_Holder = std::make_shared<H>();
        io_Holder->InjectCallBacks(i_Global, true);
    }
    return *io_Holder;
}

/// The network notifications a unit listens to, removed together when it goes away. Main thread;
/// the events must outlive the subscriptions (the network client outlives every component).
class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;
    ~Subscriptions() { Clear(); }

    template <class F, class... A> void Add(th::Event<A...>& io_Event, F&& i_Handler) {
        const th::EventToken token = io_Event.AddLambda(std::forward<F>(i_Handler));
        m_Removers.push_back([&io_Event, token] { io_Event.Remove(token); });
    }
    void Clear() {
        for (auto& remove : m_Removers) remove();
        m_Removers.clear();
    }
    bool Empty() const { return m_Removers.empty(); }

private:
    std::vector<std::function<void()>> m_Removers;
};

} // namespace VelmoraSDKSlim::AdapterSupport
