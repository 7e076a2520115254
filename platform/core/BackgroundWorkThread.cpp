/*
 * Runs background steps on one thread per BackgroundWork. Wake and Finish talk to its loop through
 * flags under one mutex: Pending asks for a run, Running covers the step, and Idle is signalled
 * when both are clear.
 */
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/core/BackgroundWork.h"

namespace th {

struct BackgroundWork::State {
    std::function<void()> Step;
    std::mutex Mutex;
    std::condition_variable Wake;
    std::condition_variable Idle;
    bool Pending = false;
    bool Running = false;
    bool Stop = false;
    std::thread Thread;

    void Loop() {
        std::unique_lock lock(Mutex);
        while (true) {
            Wake.wait(lock, [&] { return Stop || Pending; });
            // Pending wins over Stop: a run already asked for is done before the loop ends.
            if (!Pending) break; // stopping with nothing asked for
            Pending = false;
            Running = true;
            // The step runs unlocked so that Wake can be called meanwhile; its Pending then brings
            // one more run.
            lock.unlock();
            Step();
            lock.lock();
            Running = false;
            if (!Pending) Idle.notify_all();
        }
    }
};

bool BackgroundWork::OwnThread() { return true; }

double BackgroundWork::MainThreadSeconds() { return 0; }

BackgroundWork::BackgroundWork(std::function<void()> i_Step) : m_State(std::make_shared<State>()) {
    m_State->Step = std::move(i_Step);
    // A raw pointer is enough: the destructor joins the thread before it releases the state.
    m_State->Thread = std::thread([s = m_State.get()] { s->Loop(); });
}

BackgroundWork::~BackgroundWork() {
    Finish();
    {
        std::lock_guard lock(m_State->Mutex);
        m_State->Stop = true;
    }
    m_State->Wake.notify_all();
    m_State->Thread.join();
}

void BackgroundWork::Wake() {
    {
        std::lock_guard lock(m_State->Mutex);
        m_State->Pending = true;
    }
    m_State->Wake.notify_one();
}

void BackgroundWork::Finish() {
    std::unique_lock lock(m_State->Mutex);
    m_State->Idle.wait(lock, [&] { return !m_State->Pending && !m_State->Running; });
}

} // namespace th
