/*
 * Checks the rules of the component singleton: Instance returns the registered object, else finds
 * one placed in the scene, else makes a named one. A component registers when it awakens, and one
 * that awakens while another is registered destroys its own object. The tests follow that through
 * destruction, a change of engine, creation order within a scene load, and reloads with and
 * without persistence. Hook counters and the trace are static, so tests reset them before use.
 */
#include "kit/core/Singleton.h"
#include "kit/core/ExecutionOrderAttribute.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/core/Managers.h"
#include "platform/core/Engine.h"
#include "platform/core/ExecutionOrder.h"

namespace VelmoraSDKSlim::GameManagerV1 {
// Lies two namespaces deep, so the name test has more than one separator to turn into a dot.
class NestedProbe : public Singleton<NestedProbe> {};
} // namespace VelmoraSDKSlim::GameManagerV1

namespace {
using namespace VelmoraSDKSlim;

// Counts the post-creation hooks it receives, so duplicates show.
class Counted : public Singleton<Counted> {
public:
    static inline int s_Created = 0;
    void OnCreatedEvent() override {
        Singleton<Counted>::OnCreatedEvent();
        ++s_Created;
    }
};

class SingletonTest : public ::testing::Test {
protected:
    // The counter is static and would otherwise carry over from the previous test, although each
    // test has a new engine.
    void SetUp() override { Counted::s_Created = 0; }
    th::Engine m_Engine;
};

TEST_F(SingletonTest, InstanceCreatesOneNamedObjectAndReturnsItAgain) {
    EXPECT_TRUE(Counted::IsInstanceNull());
    Counted* first = Counted::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject().Name(), "[Singleton] " + th::QualifiedTypeName<Counted>());
    EXPECT_FALSE(Counted::IsInstanceNull());
    EXPECT_EQ(Counted::Instance(), first);
    EXPECT_EQ(m_Engine.FindObjectsOfType<Counted>().size(), 1u);
    EXPECT_EQ(Counted::s_Created, 1);
    EXPECT_FALSE(first->DontDestroyLoad);
    EXPECT_FALSE(m_Engine.IsPersistent(&first->GetGameObject()));
}

// The made object's name is "[Singleton] " and the namespaces joined by dots, written out here.
TEST_F(SingletonTest, MadeObjectNameSpellsTheQualifiedTypeWithDots) {
    static_assert(th::ExecutionOrderOf<Managers>() == 0);
    EXPECT_EQ(Managers::Instance()->GetGameObject().Name(), "[Singleton] VelmoraSDKSlim.Managers");
    EXPECT_EQ(GameManagerV1::NestedProbe::Instance()->GetGameObject().Name(),
              "[Singleton] VelmoraSDKSlim.GameManagerV1.NestedProbe");
}

TEST_F(SingletonTest, DuplicateDestroysItsOwnObjectWithoutCreatedEvent) {
    Counted* first = m_Engine.CreateObject("First")->AddComponent<Counted>();
    th::GameObject* second = m_Engine.CreateObject("Second");
    th::GameObject* child = m_Engine.CreateObject("Child", second);
    Counted* dup = second->AddComponent<Counted>();
    // The Refs turn false when their objects go, so they can be checked after the step, when the
    // raw pointers may dangle.
    th::Ref<th::GameObject> secondRef(second), childRef(child);

    // The duplicate is marked destroyed as soon as AddComponent returns, and the count below stays
    // at 1 because it got no created event.
    EXPECT_TRUE(dup->IsDestroyed());
    EXPECT_FALSE(first->IsDestroyed());
    EXPECT_EQ(Counted::s_Created, 1);
    EXPECT_EQ(Counted::Instance(), first);
    m_Engine.Step(1.f / 60);
    EXPECT_FALSE(secondRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(Counted::Instance(), first);
}

TEST_F(SingletonTest, DestroyedInstanceCountsAsNoneAndLookupSearchesAgain) {
    Counted* first = Counted::Instance();
    m_Engine.DestroyImmediate(&first->GetGameObject());
    EXPECT_TRUE(Counted::IsInstanceNull());

    // A T placed in the scene since then is found, not a new "[Singleton]" object.
    th::GameObject* placed = m_Engine.CreateObject("Placed");
    placed->SetActive(false);
    Counted* inScene = placed->AddComponent<Counted>(); // not awoken while inactive
    // IsInstanceNull does not search the scene: the component exists, but it has not awoken and so
    // is not registered.
    EXPECT_TRUE(Counted::IsInstanceNull());
    placed->SetActive(true);
    EXPECT_EQ(Counted::Instance(), inScene);
    EXPECT_EQ(m_Engine.FindObjectsOfType<Counted>().size(), 1u);
}

TEST_F(SingletonTest, InstanceFromAnEngineThatIsGoneIsNone) {
    {
        // This engine is created while the fixture's own still exists. The instance made here
        // belongs to the inner engine and ends with it.
        th::Engine other;
        Counted::Instance();
        EXPECT_FALSE(Counted::IsInstanceNull());
    }
    EXPECT_TRUE(Counted::IsInstanceNull());
    // The next lookup makes a new instance in the fixture's engine and does not hand back the
    // stale one.
    EXPECT_EQ(&Counted::Instance()->GetEngine(), &m_Engine);
}

// Two managers in one scene load: the early one reaches the later one during its own creation.
std::vector<std::string> g_Trace;

class LateFlow;
class EarlyStore : public Singleton<EarlyStore> {
public:
    // Lower orders are created first: -300 here against -70 for LateFlow.
    VELMORA_EXECUTION_ORDER(eExecutionOrder::StorageManager);
    void OnCreatedEvent() override;
    LateFlow* Seen = nullptr;
    // Starts as true, so the false expected later can only have been written by the hook.
    bool SeenAwoken = true;
};
class LateFlow : public Singleton<LateFlow> {
public:
    VELMORA_EXECUTION_ORDER(eExecutionOrder::GameManager);
    void OnCreatedEvent() override {
        Singleton<LateFlow>::OnCreatedEvent();
        g_Trace.push_back("flow created");
    }
};
// Defined after LateFlow because the body uses its members, which need the complete class.
void EarlyStore::OnCreatedEvent() {
    Singleton<EarlyStore>::OnCreatedEvent();
    g_Trace.push_back("store created");
    // LateFlow is in the scene but not yet registered, so Instance has to search for it. If it
    // made a new object instead, the placed one would awaken later as a duplicate and destroy
    // itself.
    Seen = LateFlow::Instance();
    SeenAwoken = Seen->HasAwoken();
}

TEST(SingletonOrderTest, ManagerReachesANotYetAwokenManagerDuringItsCreation) {
    static_assert(th::ExecutionOrderOf<EarlyStore>() == -300);
    static_assert(th::ExecutionOrderOf<LateFlow>() == -70);
    g_Trace.clear();
    th::Engine e;
    LateFlow* placedFlow = nullptr;
    e.RegisterScene("Main", [&](th::Engine& i_E, th::Scene&) {
        th::GameObject* root = i_E.CreateObject("Managers");
        // Flow is added first, so the trace can only start with the store if the hooks run by
        // execution order and not by order of creation.
        placedFlow = i_E.CreateObject("Flow", root)->AddComponent<LateFlow>(); // created first
        i_E.CreateObject("Store", root)->AddComponent<EarlyStore>();
    });
    e.LoadScene("Main");

    EarlyStore* store = EarlyStore::Instance();
    EXPECT_EQ(store->Seen, placedFlow);
    EXPECT_FALSE(store->SeenAwoken);
    EXPECT_EQ(LateFlow::Instance(), placedFlow);
    EXPECT_FALSE(placedFlow->IsDestroyed());
    EXPECT_EQ((std::vector<std::string>{"store created", "flow created"}), g_Trace);
    EXPECT_EQ(e.FindObjectsOfType<LateFlow>().size(), 1u);
}

// A persistent root survives a reload; the reloaded copies meet it and destroy themselves.
class RootLike : public Singleton<RootLike> {
public:
    static inline int s_Created = 0;
    void OnCreatedEvent() override {
        Singleton<RootLike>::OnCreatedEvent();
        ++s_Created;
    }
};
class ChildLike : public Singleton<ChildLike> {};

TEST(SingletonPersistenceTest, PersistentRootSurvivesReloadWhileTheCopyDestroysItself) {
    RootLike::s_Created = 0;
    th::Engine e;
    for (bool persist : {true, false}) {
        SCOPED_TRACE(persist ? "root persists" : "root does not persist");
        RootLike::s_Created = 0;
        // Registering Main again gives the second round a builder with the other persist value.
        e.RegisterScene("Main", [persist](th::Engine& i_E, th::Scene&) {
            th::GameObject* root = i_E.CreateObject("Root");
            // Setting the flag after AddComponent is early enough here, because during a scene
            // load the creation hooks run once the builder has returned.
            root->AddComponent<RootLike>()->DontDestroyLoad = persist;
            i_E.CreateObject("Child", root)->AddComponent<ChildLike>();
            i_E.CreateObject("Level");
        });
        e.LoadScene("Main");
        RootLike* first = RootLike::Instance();
        ChildLike* firstChild = ChildLike::Instance();
        EXPECT_EQ(e.IsPersistent(&first->GetGameObject()), persist);

        e.LoadScene("Main");
        // The step lets the reloaded copies finish their destruction before objects are counted.
        e.Step(1.f / 60);
        if (persist) {
            EXPECT_EQ(RootLike::Instance(), first);
            EXPECT_EQ(ChildLike::Instance(), firstChild);
            EXPECT_EQ(RootLike::s_Created, 1);
        } else {
            // Without persistence the first root goes with its scene, and the reloaded one
            // registers as a new instance, so the count is 2.
            EXPECT_NE(RootLike::Instance(), nullptr);
            EXPECT_EQ(RootLike::s_Created, 2);
        }
        EXPECT_EQ(e.FindObjectsOfType<RootLike>().size(), 1u);
        EXPECT_EQ(e.FindObjectsOfType<ChildLike>().size(), 1u);
        // A persistent root left over from the first round would make the second round's root a
        // duplicate.
        if (RootLike* r = RootLike::Instance(); e.IsPersistent(&r->GetGameObject()))
            e.DestroyImmediate(&r->GetGameObject()); // the next round starts clean
    }
}

TEST(SingletonPersistenceTest, PersistentChildLeavesItsParent) {
    th::Engine e;
    th::GameObject* root = e.CreateObject("Root");
    th::GameObject* child = e.CreateObject("Child", root);
    // Outside a scene load an active object awakens its component within AddComponent, so the
    // child stays inactive until the flag is set.
    child->SetActive(false);
    ChildLike* c = child->AddComponent<ChildLike>();
    c->DontDestroyLoad = true;
    child->SetActive(true);
    // Becoming persistent detaches the child, so it survives alone and its parent stays an
    // ordinary scene object.
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_TRUE(e.IsPersistent(child));
    EXPECT_EQ(root->ChildCount(), 0u);
}

} // namespace
