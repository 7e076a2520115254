/*
 * Checks that work handed to the dispatcher from any thread runs on the main thread when the
 * engine steps. Enqueue only stores an action, a delayed action or a routine; the step drains the
 * queue in order, including work added during that drain. The registered dispatcher is shared
 * static state, so the tests also cover having none, a second one beside the first, a scene reload
 * and the destruction of a dispatcher with work pending.
 */
#include "kit/core/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "tests/support/LogCapture.h"

namespace {
using VelmoraSDKSlim::MainThreadDispatcher;

constexpr float k_Frame = 1.f / 60;

TEST(MainThreadDispatcherTest, InstanceWithoutDispatcherSaysNoneIsInTheScene) {
    th::Engine e;
    EXPECT_FALSE(MainThreadDispatcher::Exists());
    try {
        MainThreadDispatcher::Instance();
        FAIL() << "expected an error";
    } catch (const std::runtime_error& err) {
        EXPECT_NE(std::string(err.what()).find("no dispatcher object is present in the scene"),
                  std::string::npos);
    }
}

TEST(MainThreadDispatcherTest, ASecondDispatcherIsAnErrorAndTheFirstKeepsDraining) {
    th::Engine e;
    auto* first = e.CreateObject("Dispatcher")->AddComponent<MainThreadDispatcher>();
    EXPECT_EQ(&MainThreadDispatcher::Instance(), first);
    EXPECT_TRUE(e.IsPersistent(&first->GetGameObject()));

    th::GameObject* ads = e.CreateObject("Managers");
    ads = e.CreateObject("AdsManager", ads);
    {
        // The capture has to exist before the component is added, since the error is reported
        // during AddComponent.
        th::test::LogCapture log;
        ads->AddComponent<MainThreadDispatcher>(); // the engine reports what the creation hook threw
        EXPECT_TRUE(log.HasReport(th::eLogLevel::Error, {"'Managers/AdsManager' is a second dispatcher",
                                                         "the one on 'Dispatcher' is registered"}));
    }
    EXPECT_EQ(&MainThreadDispatcher::Instance(), first) << "no gap: work still has somewhere to go";
    int runs = 0;
    MainThreadDispatcher::Instance().Enqueue([&] { ++runs; });
    e.Step(k_Frame);
    EXPECT_EQ(runs, 1);

    // Once the registered dispatcher is gone there is none: the one refused earlier does not move
    // up into its place.
    e.DestroyImmediate(&first->GetGameObject());
    EXPECT_FALSE(MainThreadDispatcher::Exists());
}

TEST(MainThreadDispatcherTest, AReloadedScenesCopyOfASurvivingDispatcherStaysUnregistered) {
    th::Engine e;
    e.RegisterScene("Game", [](th::Engine& i_E, th::Scene&) {
        i_E.CreateObject("Dispatcher")->AddComponent<MainThreadDispatcher>();
    });
    e.LoadScene("Game");
    MainThreadDispatcher* first = &MainThreadDispatcher::Instance();
    ASSERT_TRUE(e.IsPersistent(&first->GetGameObject()));
    // The scene's builder runs again and makes a second dispatcher beside the persistent one. The
    // load must get through that without throwing, and the first must stay registered.
    EXPECT_NO_THROW(e.LoadScene("Game"));
    EXPECT_EQ(&MainThreadDispatcher::Instance(), first);
}

TEST(MainThreadDispatcherTest, WorkQueuedDuringADrainRunsInThatDrainInOrder) {
    th::Engine e;
    auto* d = e.CreateObject("Dispatcher")->AddComponent<MainThreadDispatcher>();
    std::vector<std::string> ran;
    d->Enqueue([&] {
        ran.push_back("a");
        d->Enqueue([&] { ran.push_back("c"); });
    });
    d->Enqueue([&] { ran.push_back("b"); });
    // The routine takes its pointers as parameters, not captures. The lambda object dies at the
    // end of this statement, while parameters are copied into the coroutine's frame and are still
    // valid when it resumes a frame later.
    d->Enqueue([](MainThreadDispatcher* i_D, std::vector<std::string>* o_Ran) -> th::Routine {
        o_Ran->push_back("routine step 1");
        co_await th::WaitForFrame{};
        o_Ran->push_back("routine step 2");
        (void)i_D;
    }(d, &ran));
    EXPECT_TRUE(ran.empty()); // nothing runs before the dispatcher's per-frame step
    e.Step(k_Frame);
    // While a runs, b and the routine are already queued, so c lands behind both yet still runs in
    // the same step. The routine stops at its wait, which leaves step 2 for the next frame.
    EXPECT_EQ((std::vector<std::string>{"a", "b", "routine step 1", "c"}), ran);
    EXPECT_EQ(MainThreadDispatcher::QueuedCount(), 0u);
    e.Step(k_Frame);
    EXPECT_EQ(ran.back(), "routine step 2");
}

TEST(MainThreadDispatcherTest, DelayedActionWaitsRealTimeWhileTimeScaleIsZero) {
    th::Engine e;
    // Game time stands still for the whole test, so a delay counted in game time would never end.
    e.GetTime().TimeScale = 0;
    auto* d = e.CreateObject("Dispatcher")->AddComponent<MainThreadDispatcher>();
    bool ran = false;
    d->Enqueue([&] { ran = true; }, 2.f);
    e.Step(0.1f); // drained: the 2 s wait starts here
    const double started = e.GetTime().RealTime;
    // The loop stops about 0.1 s short of the delay, which leaves room for rounding in the 0.1f
    // steps. The two steps after it carry real time past 2 s.
    while (e.GetTime().RealTime - started < 1.9) {
        e.Step(0.1f);
        ASSERT_FALSE(ran) << "ran early at " << e.GetTime().RealTime - started << " s";
    }
    e.Step(0.1f);
    e.Step(0.1f);
    EXPECT_TRUE(ran);
    EXPECT_EQ(e.GetTime().GameTime, 0.0);
}

TEST(MainThreadDispatcherTest, WorkForADestroyedDispatcherIsDroppedNotRunElsewhere) {
    th::Engine e;
    auto* gone = e.CreateObject("Gone")->AddComponent<MainThreadDispatcher>();
    bool ran = false;
    gone->Enqueue([&] { ran = true; });
    e.DestroyImmediate(&gone->GetGameObject());
    // A live dispatcher drains during the step below, so a false flag means the work was dropped
    // with its owner, not that nobody was there to run it.
    e.CreateObject("Drainer")->AddComponent<MainThreadDispatcher>();
    e.Step(k_Frame);
    EXPECT_FALSE(ran);
    EXPECT_EQ(MainThreadDispatcher::QueuedCount(), 0u);
}

TEST(MainThreadDispatcherTest, ThrowingActionDoesNotStopTheDrain) {
    th::Engine e;
    auto* d = e.CreateObject("Dispatcher")->AddComponent<MainThreadDispatcher>();
    bool after = false;
    d->Enqueue([] { throw std::runtime_error("boom"); });
    d->Enqueue([&] { after = true; });
    // The exception must not leave Step either, or the test would fail here before the check.
    e.Step(k_Frame);
    EXPECT_TRUE(after);
}

// Producers on other threads while the main thread drains: every action runs once, on the main
// thread, and each producer's actions run in the order it queued them.
TEST(MainThreadDispatcherTest, ManyProducersWhileTheMainThreadDrains) {
    constexpr int k_Producers = 8;
    constexpr int k_PerProducer = 2000;
    th::Engine e;
    auto* d = e.CreateObject("Dispatcher")->AddComponent<MainThreadDispatcher>();
    const std::thread::id mainThread = std::this_thread::get_id();
    // One slot per action: action i of producer p uses p * 2000 + i, so action 5 of producer 3
    // uses slot 6005. Plain ints are enough because the actions are meant to run on the main
    // thread alone.
    std::vector<int> runs(k_Producers * k_PerProducer, 0);
    // Starting at -1 lets index 0 count as in order, while a repeated or earlier index counts as
    // out of order.
    std::vector<int> lastSeen(k_Producers, -1);
    int outOfOrder = 0, offMain = 0, total = 0;
    std::atomic<int> ready{0};

    std::vector<std::thread> producers;
    for (int p = 0; p < k_Producers; ++p)
        producers.emplace_back([&, p] {
            ready.fetch_add(1);
            // Each producer spins here until all eight have started, so that their calls to
            // Enqueue overlap.
            while (ready.load() < k_Producers) {}
            for (int i = 0; i < k_PerProducer; ++i)
                d->Enqueue([&, p, i] {
                    ++runs[p * k_PerProducer + i];
                    if (i <= lastSeen[p]) ++outOfOrder;
                    lastSeen[p] = i;
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    ++total;
                });
        });
    while (ready.load() < k_Producers) {}
    // The frame cap turns lost work into a failed count instead of an endless loop.
    for (int frame = 0; frame < 100000 && total < k_Producers * k_PerProducer; ++frame) e.Step(k_Frame);
    for (auto& t : producers) t.join();
    // With the producers joined nothing new can arrive, so this last step runs whatever is still
    // queued, and an action stored twice would show up in the counts.
    e.Step(k_Frame);

    EXPECT_EQ(total, k_Producers * k_PerProducer);
    for (int n : runs) ASSERT_EQ(n, 1);
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(offMain, 0);
}

} // namespace
