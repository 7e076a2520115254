/*
 * Steps an engine by hand, one frame at a time, and checks the order in which component hooks run.
 * Recorder components append "label.Hook" strings to a shared journal, and a test compares either
 * the whole journal or the part that Only keeps for the hooks it names. Creating objects writes to
 * the journal as well, so tests clear it after setup, before the step they want to examine.
 * Between them the tests cover creation, per-frame walks, activation, pausing and quitting, and
 * destruction, including changes made from inside a hook.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

using namespace th;
using namespace th::test;

namespace {
constexpr float k_Frame = 1.f / 60.f;
}

// Execution order wins over creation order: the objects are made d, c, b, a with orders 100, 0,
// -70, -300, and the lowest number runs first, giving storage, game, plain, camera. Awake and
// OnEnable run as a pair for each component, while Start waits for the first Step and runs for all
// four before any Update.
TEST(Lifecycle, SceneLoadRunsCreationAndEnableInExecutionOrderThenStartsBeforeFirstUpdate) {
    Journal log; // outlives the engine, whose teardown still records
    Engine e;
    // Hooks are held back until this builder returns. If each ran as its component was added,
    // camera would wake first.
    e.RegisterScene("Main", [&](Engine& en, Scene&) {
        // Created in the opposite order of their execution order.
        en.CreateObject("d")->AddComponent<OrderedRecorder<100>>(&log, "camera");
        en.CreateObject("c")->AddComponent<OrderedRecorder<0>>(&log, "plain");
        en.CreateObject("b")->AddComponent<OrderedRecorder<-70>>(&log, "game");
        en.CreateObject("a")->AddComponent<OrderedRecorder<-300>>(&log, "storage");
    });
    bool loaded = false;
    // The handler writes into the same journal as the hooks, so the comparison also fixes when the
    // event fires: after the last OnEnable and before the first Start.
    e.SceneLoaded.AddLambda([&](Scene& s) {
        loaded = true;
        log.push_back("loaded:" + s.Name());
    });
    e.LoadScene("Main");
    EXPECT_TRUE(loaded);
    e.Step(k_Frame);
    const Journal expected = {
        "storage.Awake",     "storage.OnEnable", "game.Awake",         "game.OnEnable",   "plain.Awake",
        "plain.OnEnable",    "camera.Awake",     "camera.OnEnable",    "loaded:Main",     "storage.Start",
        "game.Start",        "plain.Start",      "camera.Start",       "storage.Update",  "game.Update",
        "plain.Update",      "camera.Update",    "storage.LateUpdate", "game.LateUpdate", "plain.LateUpdate",
        "camera.LateUpdate",
    };
    // A 1/60 s frame runs no physics step yet (the step is 0.02 s).
    EXPECT_EQ(log, expected);
}

// Both recorders have the same execution order, so x, made first, leads in each walk.
TEST(Lifecycle, TiesRunInCreationOrderAndPhysicsStepsFollowTheAccumulatorUntilItIsRestarted) {
    Journal log; // outlives the engine, whose teardown still records
    Engine e;
    e.CreateObject("x")->AddComponent<Recorder>(&log, "x");
    e.CreateObject("y")->AddComponent<Recorder>(&log, "y");
    log.clear();
    e.Step(0.05f); // two physics steps of 0.02 s, 0.01 s carried over
    // Each physics step walks all components before the next step begins, so the result is x, y,
    // x, y and not x, x, y, y.
    EXPECT_EQ(Only(log, {"FixedUpdate"}),
              (Journal{"x.FixedUpdate", "y.FixedUpdate", "x.FixedUpdate", "y.FixedUpdate"}));
    log.clear();
    e.Step(0.01f); // the carried 0.01 s completes one more step
    EXPECT_EQ(Only(log, {"FixedUpdate"}), (Journal{"x.FixedUpdate", "y.FixedUpdate"}));
    log.clear();
    e.Step(0.015f); // 0.015 s carried over
    // Drops the carried 0.015 s. Kept, it would add up with the next frame to 0.03 s, enough for
    // one step of 0.02 s.
    e.RestartFixedSteps();
    e.Step(0.015f); // without the restart, this frame would have run a step
    EXPECT_TRUE(Only(log, {"FixedUpdate"}).empty());
    // 0.015 s carried since the restart plus 0.005 s makes 0.02 s, exactly one step. That shows
    // the restart emptied the accumulator but did not stop it.
    e.Step(0.005f);
    EXPECT_EQ(Only(log, {"FixedUpdate"}), (Journal{"x.FixedUpdate", "y.FixedUpdate"}));
    log.clear();
    // At normal speed 0.1 s would be five physics steps. With time scaled to zero none run, yet
    // Update is still called once per frame.
    e.GetTime().TimeScale = 0;
    e.Step(0.1f);
    EXPECT_TRUE(Only(log, {"FixedUpdate"}).empty());
    EXPECT_EQ(Only(log, {"Update"}), (Journal{"x.Update", "y.Update"}));
}

TEST(Lifecycle, ActivatingAndDeactivatingASubtreeRunsHooksDownIt) {
    Journal log; // outlives the engine, whose teardown still records
    Engine e;
    GameObject* root = e.CreateObject("root");
    GameObject* child = e.CreateObject("child", root);
    GameObject* grand = e.CreateObject("grand", child);
    root->AddComponent<Recorder>(&log, "root");
    child->AddComponent<Recorder>(&log, "child");
    // Must come before AddComponent: a component added to an active object outside a scene load
    // gets Awake and OnEnable at once.
    grand->SetActive(false);
    grand->AddComponent<Recorder>(&log, "grand"); // inactive: no hooks yet
    e.Step(k_Frame);
    log.clear();

    root->SetActive(false);
    // The parent comes before the child, and grand is absent because it was never enabled and so
    // has nothing to disable.
    EXPECT_EQ(log, (Journal{"root.OnDisable", "child.OnDisable"}));
    log.clear();
    grand->SetActive(true); // still under an inactive parent
    EXPECT_TRUE(log.empty());
    root->SetActive(true);
    // Only grand gets Awake here, since root and child had theirs when they were added. Its own
    // flag was set earlier, so activating the root is enough to bring it up.
    EXPECT_EQ(log, (Journal{"root.OnEnable", "child.OnEnable", "grand.Awake", "grand.OnEnable"}));
    log.clear();
    e.Step(k_Frame);
    // Start is owed to grand alone, as the other two ran theirs in the earlier step, and it comes
    // before the frame's first Update.
    EXPECT_EQ(Only(log, {"Start", "Update"}),
              (Journal{"grand.Start", "root.Update", "child.Update", "grand.Update"}));
}

TEST(Lifecycle, DestructionDuringAPerFrameWalkSkipsNoSiblingAndRunsNoFurtherHooks) {
    Journal log; // outlives the engine, whose teardown still records
    Engine e;
    auto* a = e.CreateObject("a")->AddComponent<Recorder>(&log, "a");
    auto* b = e.CreateObject("b")->AddComponent<Recorder>(&log, "b");
    auto* c = e.CreateObject("c")->AddComponent<Recorder>(&log, "c");
    auto* d = e.CreateObject("d")->AddComponent<Recorder>(&log, "d");
    e.Step(k_Frame);
    // These references turn false once their component is gone, so they can be tested after the
    // raw pointers b and c have become invalid.
    Ref<Component> bRef(b), cRef(c);
    // a destroys b at the end of the frame and c at once, while the walk is on a.
    a->OnUpdateHook = [&] {
        e.Destroy(&b->GetGameObject());
        e.DestroyImmediate(&c->GetGameObject());
        a->OnUpdateHook = nullptr;
    };
    log.clear();
    e.Step(k_Frame);
    // c gets its destroy hooks in the middle of the Update walk, and d, next in line, is still
    // visited. b is only marked, yet it already misses Update and LateUpdate; its own destroy
    // hooks close the frame.
    EXPECT_EQ(Only(log, {"Update", "LateUpdate", "OnDisable", "OnDestroy"}),
              (Journal{"a.Update", "c.OnDisable", "c.OnDestroy", "d.Update", "a.LateUpdate", "d.LateUpdate",
                       "b.OnDisable", "b.OnDestroy"}));
    EXPECT_FALSE(bRef);
    EXPECT_FALSE(cRef);
    log.clear();
    e.Step(k_Frame);
    EXPECT_EQ(Only(log, {"Update"}), (Journal{"a.Update", "d.Update"}));
    (void)d;
}

TEST(Lifecycle, AComponentAddedDuringAnotherCreationHookGetsItsHooksAtOnce) {
    Journal log; // outlives the engine, whose teardown still records
    Engine e;
    e.RegisterScene("S", [&](Engine& en, Scene&) {
        auto* first = en.CreateObject("first")->AddComponent<OrderedRecorder<-300>>(&log, "first");
        en.CreateObject("second")->AddComponent<Recorder>(&log, "second");
        // Setting OnAwake after AddComponent is early enough only because a scene load delays
        // Awake until the builder has returned.
        first->OnAwake = [&, first] {
            first->GetGameObject().AddComponent<Recorder>(&log, "added");
            en.CreateObject("made")->AddComponent<Recorder>(&log, "made");
        };
    });
    e.LoadScene("S");
    e.Step(k_Frame);
    // The hooks of added and made run nested inside first's Awake, before first's own OnEnable and
    // ahead of second, which was created earlier. Start is not nested: it follows execution order,
    // then creation order, so second comes before added and made.
    EXPECT_EQ(Only(log, {"Awake", "OnEnable", "Start"}),
              (Journal{"first.Awake", "added.Awake", "added.OnEnable", "made.Awake", "made.OnEnable",
                       "first.OnEnable", "second.Awake", "second.OnEnable", "first.Start", "second.Start",
                       "added.Start", "made.Start"}));
}

TEST(Lifecycle, DisabledComponentsTakeNoPerFrameHooksAndReenableKeepsStartOnce) {
    Journal log; // outlives the engine, whose teardown still records
    Engine e;
    auto* r = e.CreateObject("o")->AddComponent<Recorder>(&log, "r");
    r->SetEnabled(false);
    // Outside a scene load, AddComponent runs Awake and OnEnable before it returns, so disabling
    // afterwards adds an OnDisable.
    EXPECT_EQ(log, (Journal{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    EXPECT_EQ(e.ActiveComponentCount(), 0u);
    log.clear();
    e.Step(k_Frame);
    // Start is withheld as well; it waits for the first frame in which the component is enabled.
    EXPECT_TRUE(log.empty());
    r->SetEnabled(true);
    e.Step(k_Frame);
    // Switching off and on between frames must neither repeat Start nor lose an Update: two
    // enabled frames give one Start and two Updates.
    r->SetEnabled(false);
    r->SetEnabled(true);
    e.Step(k_Frame);
    EXPECT_EQ(Only(log, {"Start", "Update"}), (Journal{"r.Start", "r.Update", "r.Update"}));
}

TEST(Lifecycle, ApplicationPauseResumeAndQuitReachLiveComponentsInOrder) {
    Journal log; // outlives the engine, whose teardown still records
    Engine e;
    e.CreateObject("b")->AddComponent<OrderedRecorder<5>>(&log, "b");
    e.CreateObject("a")->AddComponent<OrderedRecorder<-5>>(&log, "a");
    GameObject* off = e.CreateObject("off");
    off->AddComponent<Recorder>(&log, "off");
    off->SetActive(false);
    log.clear();
    e.SendApplicationPause(true);
    e.SendApplicationPause(false);
    e.SendApplicationQuit();
    // a has order -5 and b has 5, so a leads although it was created second. The deactivated
    // object receives none of the three messages.
    EXPECT_EQ(log, (Journal{"a.Pause", "b.Pause", "a.Resume", "b.Resume", "a.Quit", "b.Quit"}));
}

TEST(Lifecycle, ComponentDestroyedAloneLeavesItsObject) {
    Journal log; // outlives the engine, whose teardown still records
    Engine e;
    GameObject* o = e.CreateObject("o");
    auto* a = o->AddComponent<Recorder>(&log, "a");
    o->AddComponent<Recorder>(&log, "b");
    e.Step(k_Frame);
    log.clear();
    // Destroy takes effect in two stages: lookups and per-frame hooks skip the component at once,
    // but OnDisable, OnDestroy and its removal from the object wait for the end of the next Step.
    e.Destroy(a);
    EXPECT_EQ(o->GetComponent<Recorder>()->Label(), "b"); // a destroyed component is not found any more
    e.Step(k_Frame);
    EXPECT_EQ(Only(log, {"Update", "LateUpdate", "OnDisable", "OnDestroy"}),
              (Journal{"b.Update", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(o->Components().size(), 1u);
}

TEST(Lifecycle, HookThatThrowsIsReportedAndTheWalkGoesOn) {
    Journal log; // outlives the engine, whose teardown still records
    Engine e;
    auto* a = e.CreateObject("a")->AddComponent<Recorder>(&log, "a");
    e.CreateObject("b")->AddComponent<Recorder>(&log, "b");
    a->OnUpdateHook = [] { throw std::runtime_error("boom"); };
    e.Step(k_Frame);
    // a.Update is present because the recorder writes its entry before calling the hook that
    // throws. The exception must stay inside Step, or b would get no Update.
    EXPECT_EQ(Only(log, {"Update"}), (Journal{"a.Update", "b.Update"}));
}

TEST(Lifecycle, DestroyHooksThatDestroyTheirOwnTreeRunOnceEach) {
    Journal log; // outlives the engine, whose teardown still records
    // Calls DestroyImmediate again from within a destruction that is already under way, to prove
    // that no object gets its hooks twice.
    struct Wrecker : Recorder {
        using Recorder::Recorder;
        GameObject* Victim = nullptr;
        void OnDestroy() override {
            Recorder::OnDestroy();
            GetEngine().DestroyImmediate(&GetGameObject());   // its own object, already going
            if (Victim) GetEngine().DestroyImmediate(Victim); // a sibling in the same tree
        }
    };
    {
        Engine e;
        GameObject* root = e.CreateObject("root");
        GameObject* a = e.CreateObject("a", root);
        GameObject* b = e.CreateObject("b", root);
        a->AddComponent<Wrecker>(&log, "a")->Victim = b;
        b->AddComponent<Recorder>(&log, "b");
        e.Step(k_Frame);
        log.clear();
        e.DestroyImmediate(root);
        // OnDisable runs a then b, but OnDestroy runs b then a. So b has already had its OnDestroy
        // when a's hook asks to destroy it, and that request must add no second entry.
        EXPECT_EQ(Only(log, {"OnDisable", "OnDestroy"}),
                  (Journal{"a.OnDisable", "b.OnDisable", "b.OnDestroy", "a.OnDestroy"}));
        // The same during the engine's own teardown.
        GameObject* r2 = e.CreateObject("r2");
        GameObject* c = e.CreateObject("c", r2);
        GameObject* d = e.CreateObject("d", r2);
        c->AddComponent<Wrecker>(&log, "c")->Victim = d;
        d->AddComponent<Recorder>(&log, "d");
        // Cleared just before the scope ends the engine, so the entries checked below come from
        // teardown alone. No Step has run since r2 was built, so its components get their destroy
        // hooks without ever having started.
        log.clear();
    }
    EXPECT_EQ(Only(log, {"OnDisable", "OnDestroy"}),
              (Journal{"c.OnDisable", "d.OnDisable", "d.OnDestroy", "c.OnDestroy"}));
}
