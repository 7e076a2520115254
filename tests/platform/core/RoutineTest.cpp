/*
 * Checks when coroutine routines and scheduled calls run relative to engine frames. A component
 * starts them and Engine::Step advances them, so each test counts steps and compares logs,
 * counters or frame numbers. The other half of the contract is how they end: by finishing, by
 * being stopped or cancelled, or together with the component or object that owns them.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

using namespace th;
using namespace th::test;

namespace {
constexpr float k_RoutineFrame = 1.f / 60.f;

// Logs the frame number after each kind of wait, so the journal shows the frame in which each one
// ended.
Routine Steps(Journal* i_Log, Engine* i_E) {
    i_Log->push_back("first@" + std::to_string(i_E->GetTime().FrameCount));
    co_await WaitForFrame{};
    i_Log->push_back("frame@" + std::to_string(i_E->GetTime().FrameCount));
    co_await WaitForSeconds{0.1f};
    i_Log->push_back("game@" + std::to_string(i_E->GetTime().FrameCount));
    co_await WaitForRealSeconds{0.05f};
    i_Log->push_back("real@" + std::to_string(i_E->GetTime().FrameCount));
}

Routine Child(Journal* i_Log) {
    i_Log->push_back("child-start");
    co_await WaitForFrame{};
    i_Log->push_back("child-end");
}

Routine Parent(Journal* i_Log) {
    i_Log->push_back("parent-start");
    co_await Child(i_Log);
    i_Log->push_back("parent-end");
}

// Has no behaviour of its own; it is just an owner for routines and scheduled calls.
struct Host : Component {};
} // namespace

TEST(Routines, FirstStepRunsAtOnceThenEachWaitResumesInItsFrame) {
    Engine e;
    auto* h = e.CreateObject("h")->AddComponent<Host>();
    Journal log;
    e.Step(k_RoutineFrame); // frame 1
    h->StartRoutine(Steps(&log, &e));
    EXPECT_EQ(log, (Journal{"first@1"}));
    for (int i = 0; i < 20; ++i) e.Step(k_RoutineFrame);
    // frame 2 resumes the frame wait; 0.1 s of game time from frame 2 ends in frame 8; 0.05 s more in frame 11.
    EXPECT_EQ(log, (Journal{"first@1", "frame@2", "game@8", "real@11"}));
    // A routine that has run to its end must also leave the engine's list.
    EXPECT_EQ(e.RoutineCount(), 0u);
}

TEST(Routines, RealTimeWaitsIgnoreTheTimeScaleAndGameWaitsDoNot) {
    Engine e;
    auto* h = e.CreateObject("h")->AddComponent<Host>();
    e.GetTime().TimeScale = 0;
    int real = 0, game = 0;
    h->StartRoutine(Routine::DelayedRealTime([&] { ++real; }, 2.f));
    h->StartRoutine(Routine::DelayedGameTime([&] { ++game; }, 2.f));
    // 119 frames come to about 1.983 s, just short of the 2 s delay. Two more steps follow instead
    // of one, because the summed 1/60 s values may round to slightly under 2 s.
    for (int i = 0; i < 119; ++i) e.Step(k_RoutineFrame);
    EXPECT_EQ(real, 0);
    e.Step(k_RoutineFrame);
    e.Step(k_RoutineFrame);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
}

TEST(Routines, NestedRoutineResumesItsParentWhenItEnds) {
    Engine e;
    auto* h = e.CreateObject("h")->AddComponent<Host>();
    Journal log;
    h->StartRoutine(Parent(&log));
    EXPECT_EQ(log, (Journal{"parent-start", "child-start"}));
    e.Step(k_RoutineFrame);
    // The parent goes on in the same frame in which its child ends, with no extra frame in
    // between.
    EXPECT_EQ(log, (Journal{"parent-start", "child-start", "child-end", "parent-end"}));
}

TEST(Routines, EndWithTheirComponentOrObjectAndWhenStopped) {
    Engine e;
    GameObject* o = e.CreateObject("h");
    auto* h = o->AddComponent<Host>();
    int ticks = 0;
    // Counts once as soon as it is started and once per frame after that, so ticks shows exactly
    // when it stops being resumed.
    auto forever = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await WaitForFrame{};
        }
    };
    const RoutineId id = h->StartRoutine(forever());
    e.Step(k_RoutineFrame);
    EXPECT_EQ(ticks, 2);
    h->StopRoutine(id);
    e.Step(k_RoutineFrame);
    EXPECT_EQ(ticks, 2);

    h->StartRoutine(forever());
    o->SetActive(false); // deactivation ends routines
    // Reactivating must not bring the routine back: ticks stays at 3, from the first step taken on
    // starting.
    o->SetActive(true);
    e.Step(k_RoutineFrame);
    EXPECT_EQ(ticks, 3);

    h->StartRoutine(forever());
    e.Destroy(o);
    e.Step(k_RoutineFrame);
    e.Step(k_RoutineFrame);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(e.RoutineCount(), 0u);
}

TEST(Routines, WaitUntilChecksFromTheNextFrame) {
    Engine e;
    auto* h = e.CreateObject("h")->AddComponent<Host>();
    bool flag = true, done = false;
    // A coroutine lambda's captures live in the lambda object, so it must outlive the routine.
    auto body = [&]() -> Routine {
        co_await WaitUntil([&] { return flag; });
        done = true;
    };
    h->StartRoutine(body());
    // The condition is true from the start, yet the wait still lasts until the next frame.
    EXPECT_FALSE(done);
    e.Step(k_RoutineFrame);
    EXPECT_TRUE(done);
}

TEST(ScheduledCalls, OnceRepeatingAndCancel) {
    Engine e;
    auto* h = e.CreateObject("h")->AddComponent<Host>();
    std::vector<long> once, rep;
    h->Invoke([&] { once.push_back(e.GetTime().FrameCount); }, 0.05f);
    h->InvokeRepeating([&] { rep.push_back(e.GetTime().FrameCount); }, 0.1f, 0.25f, "refresh");
    EXPECT_TRUE(h->IsInvoking("refresh"));
    for (int i = 0; i < 60; ++i) e.Step(0.05f); // 3 s of game time
    EXPECT_EQ(once, (std::vector<long>{1}));
    ASSERT_EQ(rep.size(), 12u); // at 0.1, 0.35, ..., 2.85
    // With 0.05 s frames, 0.1 s falls in frame 2 and 0.35 s in frame 7. The twelfth call is due at
    // 0.1 + 11 * 0.25 = 2.85 s, and a thirteenth would come after the 3 s run.
    EXPECT_EQ(rep[0], 2);
    EXPECT_EQ(rep[1], 7);
    h->CancelInvoke("refresh");
    // Without a name this asks about all calls of the component, so it also shows that the
    // one-time call is no longer pending.
    EXPECT_FALSE(h->IsInvoking());
    e.Step(1.f);
    EXPECT_EQ(rep.size(), 12u);
}

TEST(ScheduledCalls, CancelAllAndOwnerDestruction) {
    Engine e;
    GameObject* o = e.CreateObject("h");
    auto* h = o->AddComponent<Host>();
    int n = 0;
    h->Invoke([&] { ++n; }, 0.1f);
    const ScheduleId keep = h->Invoke([&] { n += 10; }, 0.1f);
    // Cancels by id and must leave the other call with the same delay alone: n ends at 1, not 11
    // or 0.
    h->CancelInvoke(keep);
    e.Step(0.2f);
    EXPECT_EQ(n, 1);
    h->InvokeRepeating([&] { ++n; }, 0, 0.01f);
    // Destroyed before any frame has passed, so even the repeating call with zero delay never
    // runs.
    e.Destroy(o);
    e.Step(0.2f);
    e.Step(0.2f);
    EXPECT_EQ(n, 1);
}
