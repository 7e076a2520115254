/*
 * Runs background steps on the browser's main thread, between frames. Wake sets a pending flag and
 * books at most one asynchronous call at a time; that call and Finish go through the same loop, so
 * whichever comes first does the work and the other finds nothing pending.
 */
#include <emscripten/emscripten.h>

#include <chrono>

#include "platform/core/BackgroundWork.h"

namespace th {

namespace {
double s_MainThreadSeconds = 0;
} // namespace

// Single-threaded: a wake schedules one asynchronous call; the call runs the step unless the work
// was finished or destroyed in between.
struct BackgroundWork::State {
    std::function<void()> Step;
    bool Pending = false;
    bool Scheduled = false;
    bool Gone = false;

    void RunPending() {
        while (Pending && !Gone) {
            // Cleared before the step, so a Wake made by the step itself leads to another pass of
            // this loop.
            Pending = false;
            const auto start = std::chrono::steady_clock::now();
            Step();
            s_MainThreadSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
};

namespace {
// Owns the heap-held shared pointer it is given, which keeps the state alive when the
// BackgroundWork goes first.
void RunScheduled(void* i_State) {
    auto* held = static_cast<std::shared_ptr<BackgroundWork::State>*>(i_State);
    (*held)->Scheduled = false;
    (*held)->RunPending();
    delete held;
}
} // namespace

bool BackgroundWork::OwnThread() { return false; }

double BackgroundWork::MainThreadSeconds() { return s_MainThreadSeconds; }

BackgroundWork::BackgroundWork(std::function<void()> i_Step) : m_State(std::make_shared<State>()) {
    m_State->Step = std::move(i_Step);
}

BackgroundWork::~BackgroundWork() {
    Finish();
    m_State->Gone = true;
}

void BackgroundWork::Wake() {
    m_State->Pending = true;
    if (m_State->Scheduled) return;
    m_State->Scheduled = true;
    emscripten_async_call(RunScheduled, new std::shared_ptr<State>(m_State), 0);
}

void BackgroundWork::Finish() { m_State->RunPending(); }

} // namespace th
