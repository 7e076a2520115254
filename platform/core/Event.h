#pragma once
// Multicast notification. Handlers are added and removed by identity (target object and member
// function, a free function, or the token returned for a lambda) and run in the order added.
// The handler list is immutable once published and replaced with compare-and-swap, so adds and
// removes from any thread are never lost; a raise runs over the snapshot it loaded. A handler that
// throws is reported (naming its component when it is a component's member) and the others still run.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/HookGuard.h"

namespace th {

class Object;

/// Identifies a handler for removal; 0 is never a valid token.
using EventToken = std::uint64_t;

template <class... Args> class Event {
    struct Handler {
        const void* Target = nullptr;  // object of a member handler, or the free function
        unsigned char Method[16] = {}; // bytes of the member-function pointer
        EventToken Token = 0;
        const Object* Owner = nullptr; // named when the handler throws
        std::function<void(Args...)> Fn;
    };
    using List = std::vector<Handler>;

public:
    Event() : m_List(std::make_shared<const List>()) {}
    ~Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds a member-function handler; identity is (target, method).
    template <class T> void Add(T* i_Target, void (T::*i_Method)(Args...)) {
        Handler h;
        h.Target = i_Target;
        static_assert(sizeof(i_Method) <= sizeof(h.Method));
        std::memcpy(h.Method, &i_Method, sizeof(i_Method));
        h.Fn = [i_Target, i_Method](Args... a) { (i_Target->*i_Method)(a...); };
        if constexpr (std::is_base_of_v<Object, T>) h.Owner = i_Target;
        Publish([&](List& l) {
            l.push_back(h);
            return true;
        });
    }
    template <class T> void Remove(T* i_Target, void (T::*i_Method)(Args...)) {
        unsigned char bytes[16] = {};
        std::memcpy(bytes, &i_Method, sizeof(i_Method));
        RemoveWhere([&](const Handler& h) {
            return h.Token == 0 && h.Target == i_Target && std::memcmp(h.Method, bytes, sizeof(bytes)) == 0;
        });
    }
    /// Adds a free-function handler; identity is the function.
    void Add(void (*i_Fn)(Args...)) {
        Handler h;
        h.Target = reinterpret_cast<const void*>(i_Fn);
        h.Fn = i_Fn;
        Publish([&](List& l) {
            l.push_back(h);
            return true;
        });
    }
    void Remove(void (*i_Fn)(Args...)) {
        const void* t = reinterpret_cast<const void*>(i_Fn);
        RemoveWhere([&](const Handler& h) { return h.Token == 0 && h.Target == t; });
    }
    /// Adds any callable; remove it with the returned token.
    template <class F> EventToken AddLambda(F&& i_Fn) {
        Handler h;
        h.Token = s_NextToken.fetch_add(1, std::memory_order_relaxed);
        h.Fn = std::forward<F>(i_Fn);
        const EventToken t = h.Token;
        Publish([&](List& l) {
            l.push_back(h);
            return true;
        });
        return t;
    }
    void Remove(EventToken i_Token) {
        if (i_Token == 0) return;
        RemoveWhere([&](const Handler& h) { return h.Token == i_Token; });
    }
    void Clear() {
        Publish([](List& l) {
            l.clear();
            return true;
        });
    }
    /// Replaces the handlers with a copy of i_Other's current ones (identities kept, so a handler
    /// copied over is removed the same way). Later changes to either list leave the other alone.
    void Assign(const Event& i_Other) {
        if (&i_Other == this) return;
        const std::shared_ptr<const List> theirs = i_Other.Load();
        Publish([&](List& l) {
            l = *theirs;
            return true;
        });
    }
    /// Adds i_Other's current handlers after this list's own.
    void Append(const Event& i_Other) {
        const std::shared_ptr<const List> theirs = i_Other.Load();
        Publish([&](List& l) {
            l.insert(l.end(), theirs->begin(), theirs->end());
            return true;
        });
    }

    /// Calls every handler of the current snapshot in the order added.
    void Raise(Args... i_Args) const {
        const std::shared_ptr<const List> snapshot = Load();
        for (const Handler& h : *snapshot) HookGuard::Run("event handler", h.Owner, [&] { h.Fn(i_Args...); });
    }
    void operator()(Args... i_Args) const { Raise(i_Args...); }

    std::size_t Count() const { return Load()->size(); }

private:
    // Removes the last matching handler, as removing a repeated handler undoes its latest add.
    template <class P> void RemoveWhere(P&& i_Match) {
        Publish([&](List& l) {
            for (auto it = l.rbegin(); it != l.rend(); ++it) {
                if (i_Match(*it)) {
                    l.erase(std::next(it).base());
                    return true;
                }
            }
            return false;
        });
    }
    // The shared_ptr atomic operations (rather than std::atomic<std::shared_ptr>, whose libstdc++
    // form hides its lock from the thread sanitizer) give the same compare-and-swap semantics.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    std::shared_ptr<const List> Load() const {
        return std::atomic_load_explicit(&m_List, std::memory_order_acquire);
    }
    template <class Edit> void Publish(Edit&& i_Edit) {
        std::shared_ptr<const List> current = Load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            if (!i_Edit(*next)) return;
            std::shared_ptr<const List> published = std::move(next);
            if (std::atomic_compare_exchange_weak_explicit(
                    &m_List, &current, published, std::memory_order_acq_rel, std::memory_order_acquire))
                return;
        }
    }
#pragma GCC diagnostic pop

    std::shared_ptr<const List> m_List;
    static inline std::atomic<EventToken> s_NextToken{1};
};

} // namespace th
