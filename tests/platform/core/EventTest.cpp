/*
 * Exercises Event through the order in which its handlers write to a log. Handlers come in three
 * kinds, a method on an object, a free function and a lambda, and the tests add, remove, copy and
 * raise them. One test changes the same event from several threads and raises it after they have
 * joined.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/core/Event.h"

using namespace th;

namespace {
struct Listener {
    std::vector<std::string>* Log;
    std::string Name;
    void OnPing() { Log->push_back(Name); }
};
// A free function can't capture the log, so it reaches it through this pointer, which the test
// must set before raising.
std::vector<std::string>* g_FreeLog = nullptr;
void FreePing() { g_FreeLog->push_back("free"); }
} // namespace

TEST(Events, RunInOrderAddedAndRemoveByIdentity) {
    std::vector<std::string> log;
    g_FreeLog = &log;
    Event<> ev;
    Listener a{&log, "a"}, b{&log, "b"};
    ev.Add(&a, &Listener::OnPing);
    ev.Add(&FreePing);
    // A lambda has nothing to be matched by later, so its token is kept for the removal.
    const EventToken t = ev.AddLambda([&] { log.push_back("lambda"); });
    ev.Add(&b, &Listener::OnPing);
    ev.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "free", "lambda", "b"}));
    log.clear();
    ev.Remove(&a, &Listener::OnPing);
    ev.Remove(t);
    ev.Remove(&FreePing);
    Listener other{&log, "other"};
    ev.Remove(&other, &Listener::OnPing); // not added: nothing happens
    ev.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
}

TEST(Events, HandlerAddedDuringARaiseRunsFromTheNextRaise) {
    Event<int> ev;
    std::vector<int> seen;
    ev.AddLambda([&](int v) {
        seen.push_back(v);
        // Raise(1) adds this handler but must not run it in the same pass, or 101 would appear.
        // Raise(2) runs both, giving 2 and then 102.
        if (v == 1) ev.AddLambda([&](int w) { seen.push_back(100 + w); });
    });
    ev.Raise(1);
    ev.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 102}));
}

TEST(Events, ConcurrentAddsAndRemovesAreNeverLost) {
    Event<> ev;
    constexpr int k_Threads = 8, k_Per = 200;
    std::vector<std::thread> threads;
    std::atomic<int> calls{0};
    for (int t = 0; t < k_Threads; ++t)
        threads.emplace_back([&] {
            std::vector<EventToken> mine;
            for (int i = 0; i < k_Per; ++i) mine.push_back(ev.AddLambda([&] { calls.fetch_add(1); }));
            // Each thread removes the first 100 of its own 200 handlers while the others are still
            // adding and removing, so 8 * 100 = 800 must remain.
            for (int i = 0; i < k_Per / 2; ++i) ev.Remove(mine[i]);
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(ev.Count(), static_cast<std::size_t>(k_Threads * k_Per / 2));
    ev.Raise();
    EXPECT_EQ(calls.load(), k_Threads * k_Per / 2);
}

TEST(Events, AssignAndAppendCopyTheHandlersAsTheyStand) {
    std::vector<std::string> log;
    Event<> global, request;
    Listener a{&log, "a"}, b{&log, "b"};
    global.Add(&a, &Listener::OnPing);
    request.AddLambda([&] { log.push_back("old"); });
    // Assign replaces the list, so the "old" handler is gone, while Append further down adds to
    // the end of it.
    request.Assign(global);
    request.AddLambda([&] { log.push_back("own"); });
    global.Add(&b, &Listener::OnPing); // after the copy: the request does not hear it
    request.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "own"}));

    log.clear();
    request.Append(global);
    // The list is now a, own, a, b. Dropping the later a leaves a, own, b; dropping the first
    // would give own, a, b.
    request.Remove(&a, &Listener::OnPing); // identity survives the copy: the latest add goes
    request.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "own", "b"}));
    request.Assign(request); // self-assignment keeps the list
    EXPECT_EQ(request.Count(), 3u);
}
