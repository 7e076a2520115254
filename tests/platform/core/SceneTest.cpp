/*
 * Builds small scenes from registered lambdas, loads them into an engine and checks which objects,
 * hook calls and references are left. The scene tests cover replacing a loaded scene, a builder
 * that throws, lookups made while objects are still waking, and loads asked for in the middle of a
 * frame or held back by the caller. Where hook order matters, recorders append strings to a shared
 * Journal, which is cleared after the setup load so that the comparison sees the later load alone.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

using namespace th;
using namespace th::test;

namespace {
constexpr float k_SceneFrame = 1.f / 60.f;

struct Finder : Component {
    // The scene below creates the target first, so it takes this lower order to let Finder wake
    // ahead of it.
    static constexpr int k_ExecutionOrder = -100;
    Component* Seen = nullptr;
    // Starts true, so the test's EXPECT_FALSE can pass only if Awake really ran and overwrote it.
    bool SeenAwake = true;
    void Awake() override;
};
struct Target : Component {
    bool Awoken = false;
    void Awake() override { Awoken = true; }
};
// Defined outside the struct because the lookup needs Target to be a complete type.
void Finder::Awake() {
    auto* t = GetEngine().FindObjectOfType<Target>();
    Seen = t;
    SeenAwake = t && t->Awoken;
}
} // namespace

TEST(Scenes, LoadReplacesTheLoadedSceneButKeepsPersistentObjects) {
    Journal log; // outlives the engine, whose teardown still records
    Engine e;
    int loads = 0;
    e.RegisterScene("Level", [&](Engine& en, Scene&) {
        ++loads;
        // The load count goes into the name, so the first load's object (temp1) can be told from
        // the second's (temp2).
        en.CreateObject("temp" + std::to_string(loads))
            ->AddComponent<Recorder>(&log, "temp" + std::to_string(loads));
        // Only the first load makes this object; a second one would add its own hooks to the
        // journal and hide whether the first had survived.
        if (loads == 1) {
            GameObject* keep = en.CreateObject("keep");
            keep->AddComponent<Recorder>(&log, "keep");
            en.MarkPersistent(keep);
        }
    });
    e.LoadScene("Level");
    e.Step(k_SceneFrame);
    log.clear();
    e.LoadScene("Level");
    // The whole journal is compared: the old object is disabled and destroyed before the new one
    // wakes, and the absence of any "keep" entry shows the persistent object got no hooks at all.
    EXPECT_EQ(log, (Journal{"temp1.OnDisable", "temp1.OnDestroy", "temp2.Awake", "temp2.OnEnable"}));
    EXPECT_NE(e.FindObject("keep"), nullptr);
    EXPECT_EQ(e.FindObject("temp1"), nullptr);
    EXPECT_TRUE(e.IsPersistent(e.FindObject("keep")));
}

TEST(Scenes, AFailingBuilderLeavesTheLoadedScenesAsTheyWere) {
    Journal log; // outlives the engine, whose teardown still records
    Engine e;
    e.RegisterScene(
        "Good", [&](Engine& en, Scene&) { en.CreateObject("good")->AddComponent<Recorder>(&log, "good"); });
    e.RegisterScene("Bad", [&](Engine& en, Scene&) {
        en.CreateObject("half")->AddComponent<Recorder>(&log, "half");
        // Thrown after an object was created, so there is something half-built to discard.
        throw std::runtime_error("broken scene");
    });
    e.LoadScene("Good");
    log.clear();
    EXPECT_THROW(e.LoadScene("Bad"), std::runtime_error);
    EXPECT_THROW(e.LoadScene("Missing"), std::runtime_error);
    EXPECT_TRUE(log.empty()); // neither the half-built scene nor the good one got hooks
    EXPECT_NE(e.FindObject("good"), nullptr);
    EXPECT_EQ(e.FindObject("half"), nullptr);
    EXPECT_EQ(e.ActiveScene().Name(), "Good");
}

TEST(Scenes, LookupFindsAComponentWhoseCreationHookHasNotRun) {
    Engine e;
    Finder* f = nullptr;
    e.RegisterScene("S", [&](Engine& en, Scene&) {
        en.CreateObject("target")->AddComponent<Target>();
        f = en.CreateObject("finder")->AddComponent<Finder>();
    });
    e.LoadScene("S");
    ASSERT_NE(f->Seen, nullptr);
    EXPECT_FALSE(f->SeenAwake);
}

TEST(Scenes, LoadAskedDuringAFrameHappensAtItsEndAndAsyncWaitsForActivation) {
    Engine e;
    int built = 0;
    e.RegisterScene("A", [&](Engine& en, Scene&) { en.CreateObject("a" + std::to_string(++built)); });
    struct Loader : Component {
        void Update() override {
            // Asked limits this to one request; otherwise each frame would load the scene again
            // and built would run ahead of the expected counts.
            if (!Asked) GetEngine().LoadScene("A");
            Asked = true;
        }
        bool Asked = false;
    };
    GameObject* host = e.CreateObject("host");
    host->AddComponent<Loader>();
    // The host is in place before any load, so it is marked persistent to outlive the scenes that
    // replace one another.
    e.MarkPersistent(host);
    e.Step(k_SceneFrame);
    EXPECT_EQ(built, 1);
    auto op = e.LoadSceneAsync("A");
    // Cleared before the next Step, since that frame could otherwise finish the load.
    op->AllowSceneActivation = false;
    e.Step(k_SceneFrame);
    // A load that is held back stays at 0.9, and further frames do not complete it until
    // activation is allowed.
    EXPECT_FLOAT_EQ(op->Progress, 0.9f);
    e.Step(k_SceneFrame);
    EXPECT_FALSE(op->IsDone);
    op->AllowSceneActivation = true;
    e.Step(k_SceneFrame);
    EXPECT_TRUE(op->IsDone);
    // The builder ran once for the load asked in Update and once here, hence the name a2.
    EXPECT_EQ(built, 2);
    EXPECT_NE(e.FindObject("a2"), nullptr);
}

TEST(Refs, ReadAsNoneOnceTheObjectOrComponentIsDestroyed) {
    Engine e;
    GameObject* o = e.CreateObject("o");
    auto* t = o->AddComponent<Target>();
    Ref<GameObject> ro(o);
    Ref<Target> rt(t);
    Ref<Component> rc = rt;
    EXPECT_TRUE(ro && rt && rc);
    e.Destroy(o);
    EXPECT_TRUE(ro); // until the end of the frame
    e.Step(k_SceneFrame);
    EXPECT_FALSE(ro);
    EXPECT_TRUE(rt == nullptr);
    EXPECT_EQ(rc.Get(), nullptr);
    // WasSet tells a reference whose target died from one that was never assigned; both read as
    // null.
    EXPECT_TRUE(rc.WasSet());
}

TEST(Scenes, TagAndTypeLookupSkipInactiveObjectsUnlessAsked) {
    Engine e;
    GameObject* a = e.CreateObject("a");
    a->SetTag("Exit");
    a->AddComponent<Target>();
    a->SetActive(false);
    EXPECT_EQ(e.FindWithTag("Exit"), nullptr);
    EXPECT_EQ(e.FindObjectOfType<Target>(), nullptr);
    EXPECT_NE(e.FindObjectOfType<Target>(true), nullptr);
    a->SetActive(true);
    EXPECT_EQ(e.FindWithTag("Exit"), a);
    EXPECT_EQ(e.FindObjectsOfType<Target>().size(), 1u);
}
