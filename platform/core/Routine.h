#pragma once
// Step-wise operations that wait and resume across frames, written as C++20 coroutines:
//
//   th::Routine Blink(Light* i_Light) {
//       for (;;) { i_Light->Toggle(); co_await th::WaitForSeconds{0.5f}; }
//   }
//   StartRoutine(Blink(light));
//
// A routine runs its first step at once when started, then resumes in the routine phase of the
// frame in which its wait ends. It ends when its body returns, when it is stopped, or when its
// component is destroyed or its object deactivated. A coroutine lambda keeps its captures in the
// lambda object: keep that object alive as long as the routine runs (or pass values as parameters).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace th {

enum class eWaitKind { None, Frame, GameSeconds, RealSeconds, Until, Child };

class Routine {
public:
    struct promise_type {
        eWaitKind Wait = eWaitKind::None;
        double Seconds = 0; // duration asked for; the runner turns it into Deadline
        double Deadline = 0;
        long ArmedFrame = 0;
        std::function<bool()> Predicate; // for Until
        std::unique_ptr<Routine> Child;  // for co_await of another routine
        std::exception_ptr Error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { Error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle i_H) : m_H(i_H) {}
    Routine(Routine&& i_O) noexcept : m_H(std::exchange(i_O.m_H, {})) {}
    Routine& operator=(Routine&& i_O) noexcept {
        if (this != &i_O) {
            Reset();
            m_H = std::exchange(i_O.m_H, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_H); }
    bool Done() const { return !m_H || m_H.done(); }
    Handle GetHandle() const { return m_H; }
    promise_type& Promise() const { return m_H.promise(); }

    /// Awaiting a routine runs it as a child: the parent resumes when the child ends.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<promise_type> i_Parent) {
        i_Parent.promise().Wait = eWaitKind::Child;
        i_Parent.promise().Child = std::make_unique<Routine>(std::move(*this));
    }
    void await_resume() const noexcept {}

    /// Routine that runs one action once, at its first step.
    static Routine FromAction(std::function<void()> i_Action);
    /// Routine that waits i_Seconds of real time, then runs the action.
    static Routine DelayedRealTime(std::function<void()> i_Action, float i_Seconds);
    /// Routine that waits i_Seconds of game time, then runs the action.
    static Routine DelayedGameTime(std::function<void()> i_Action, float i_Seconds);

private:
    void Reset() {
        if (m_H) m_H.destroy();
        m_H = {};
    }
    Handle m_H;
};

namespace detail {
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
} // namespace detail

/// Resume in the next frame.
struct WaitForFrame : detail::WaitBase {
    void await_suspend(Routine::Handle i_H) const { i_H.promise().Wait = eWaitKind::Frame; }
};
/// Resume once this many seconds of game time (scaled) have passed.
struct WaitForSeconds : detail::WaitBase {
    float Seconds = 0;
    explicit WaitForSeconds(float i_Seconds) : Seconds(i_Seconds) {}
    void await_suspend(Routine::Handle i_H) const {
        i_H.promise().Wait = eWaitKind::GameSeconds;
        i_H.promise().Seconds = Seconds;
    }
};
/// Resume once this many seconds of real time have passed, whatever the time scale.
struct WaitForRealSeconds : detail::WaitBase {
    float Seconds = 0;
    explicit WaitForRealSeconds(float i_Seconds) : Seconds(i_Seconds) {}
    void await_suspend(Routine::Handle i_H) const {
        i_H.promise().Wait = eWaitKind::RealSeconds;
        i_H.promise().Seconds = Seconds;
    }
};
/// Resume in the first routine phase in which the predicate is true (checked from the next frame on).
/// Await a named one (`WaitUntil done{...}; co_await done;`): GCC 12 destroys a temporary in a
/// co_await operand twice, which breaks a predicate that captures a shared_ptr or a string.
struct WaitUntil : detail::WaitBase {
    std::function<bool()> Predicate;
    explicit WaitUntil(std::function<bool()> i_P) : Predicate(std::move(i_P)) {}
    void await_suspend(Routine::Handle i_H) {
        i_H.promise().Wait = eWaitKind::Until;
        i_H.promise().Predicate = std::move(Predicate);
    }
};

/// Identifies a started routine for StopRoutine; 0 is none.
using RoutineId = std::uint64_t;
/// Identifies a scheduled call for CancelInvoke; 0 is none.
using ScheduleId = std::uint64_t;

} // namespace th
