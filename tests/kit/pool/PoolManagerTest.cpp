// The object pool: prebaking, handing out and taking back, list pools, rebuilding from a baked
// holder, and the game reset that gives every copy back.
#include "kit/pool/PoolManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/gameflow/GameManagerBase.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"

namespace {
using namespace VelmoraSDKSlim;

// Counts its hooks and remembers where its object stood when enabled.
struct Puff : th::Component {
    int Awakes = 0, Enables = 0;
    // Starts at a place no test uses, so an object that was never enabled cannot be mistaken for
    // one enabled at the origin.
    th::Vector3 EnabledAt{-1, -1, -1};
    void Awake() override { ++Awakes; }
    void OnEnable() override {
        ++Enables;
        EnabledAt = GetTransform().Position();
    }
};

// Builds a pool on an inactive host object, so a test can finish the configuration and the scene
// before activating the host, which sets the pool up. Tests then follow copies between two lists
// per pool type: AvailableObjects for idle ones and ActiveObjects for those handed out.
class PoolManagerTest : public ::testing::Test {
protected:
    void SetUp() override { th::TypeRegistry::Instance().RegisterComponent<Puff>("PoolManagerTest.Puff"); }
    th::Template* MakeTemplate(const std::string& i_Name) {
        auto t = std::make_unique<th::Template>();
        // The template's root is detached, so the model for the copies is not itself an object in
        // the scene.
        auto root = m_Engine.CreateDetachedObject(i_Name);
        root->AddComponent<Puff>();
        t->SetRoot(std::move(root));
        // Ownership moves into the engine's asset database; the caller gets a plain pointer and
        // must not delete it.
        return static_cast<th::Template*>(&th::AssetDatabase::Of(m_Engine).Add(std::move(t)));
    }
    // A pool manager with its fields set before its creation hook runs.
    PoolManager* MakePool(const PoolConfig& i_Config, bool i_Define = true) {
        m_Host = m_Engine.CreateObject("Pool");
        // The host is switched off before the component is added. On an active object the creation
        // hook would run at once, with no definition in place.
        m_Host->SetActive(false);
        auto* pool = m_Host->AddComponent<PoolManager>();
        // Without this entry the pool has no type at all, which differs from an entry whose
        // template is empty.
        if (i_Define) pool->PoolItemsDefinition[ePoolType::PerProject] = i_Config;
        return pool;
    }
    std::vector<std::string> Names(const std::vector<th::Ref<th::GameObject>>& i_List) {
        std::vector<std::string> out;
        // A reference to a destroyed object tests false, so it shows up as a mark in the
        // comparison instead of being followed.
        for (auto& o : i_List) out.push_back(o ? o->Name() : "<none>");
        return out;
    }
    th::Engine m_Engine;
    th::GameObject* m_Host = nullptr;
};
} // namespace

// The idle list works as a stack. Three prebaked copies numbered 0 to 2 leave from the back as 2,
// 1, 0; the fourth request finds the list empty and gets a new copy, whose name ends without a
// number.
TEST_F(PoolManagerTest, ThreeUpFrontAreHandedOutLastFirstThenANewCopyIsMade) {
    PoolConfig config;
    config.Template = MakeTemplate("Dust");
    config.InitialQuantity = 3;
    PoolManager* pool = MakePool(config);
    th::GameObject* stray = m_Engine.CreateObject("Stray", m_Host); // a prebake clears the manager's object
    // Activation runs the prebake: it clears the host's children, builds the holders and fills the
    // idle list.
    m_Host->SetActive(true);

    EXPECT_FALSE(stray->IsAlive());
    th::GameObject* holder = m_Host->FindPath("Pool Holder/PerProject");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(pool->PoolHolder.Get(), m_Host->FindChild("Pool Holder"));
    EXPECT_EQ(pool->PoolHolderType.At(ePoolType::PerProject).Get(), holder);
    // This is a reference to the pool's live list, so the check at the end sees what the Dequeue
    // calls took out.
    auto& idle = pool->AvailableObjects.At(ePoolType::PerProject).List;
    EXPECT_EQ(Names(idle),
              (std::vector<std::string>{"PerProject Pool 0", "PerProject Pool 1", "PerProject Pool 2"}));
    for (auto& o : idle) {
        EXPECT_EQ(o->Parent(), holder);
        EXPECT_FALSE(o->ActiveSelf());
        EXPECT_EQ(o->GetComponent<Puff>()->Awakes, 0); // its hooks wait until it is handed out
    }

    std::vector<std::string> handed;
    for (int i = 0; i < 4; ++i) {
        th::GameObject* o = pool->Dequeue(ePoolType::PerProject);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->ActiveInHierarchy());
        EXPECT_EQ(o->GetComponent<Puff>()->Enables, 1);
        handed.push_back(o->Name());
    }
    EXPECT_EQ(handed, (std::vector<std::string>{"PerProject Pool 2", "PerProject Pool 1", "PerProject Pool 0",
                                                "PerProject Pool "}));
    // The copy made on demand goes to the end of the active list and sits under the same holder as
    // the prebaked ones.
    EXPECT_EQ(pool->ActiveObjects.At(ePoolType::PerProject).List.back()->Parent(), holder);
    EXPECT_TRUE(idle.empty());
}

TEST_F(PoolManagerTest, PositionedCopiesStandThereWhenTheyWakeAndComeBackToTheOrigin) {
    PoolConfig config;
    config.Template = MakeTemplate("Dust");
    config.InitialQuantity = 1;
    PoolManager* pool = MakePool(config);
    // Moving the host to x = 10 separates world from local positions. A copy put at local zero
    // under the holder would stand at 10 in the world and fail the origin check below.
    m_Host->GetTransform().SetPosition({10, 0, 0});
    m_Host->SetActive(true);
    th::GameObject* o = pool->Dequeue(ePoolType::PerProject, {1, 2, 3});
    // Puff noted this inside OnEnable, so the position has to be set before the copy is activated.
    EXPECT_EQ(o->GetComponent<Puff>()->EnabledAt, th::Vector3(1, 2, 3));
    // The borrower changes the parent, name and rotation; Queue has to undo all three before the
    // copy counts as idle.
    o->SetParent(nullptr);
    o->SetName("Borrowed");
    o->GetTransform().SetRotation(th::QuaternionFromEuler({0, 90, 0}));

    pool->Queue(ePoolType::PerProject, o);
    auto& idle = pool->AvailableObjects.At(ePoolType::PerProject).List;
    ASSERT_EQ(idle.size(), 1u);
    // A returned copy gets the name without a number, so its prebake number is lost after the
    // first use.
    EXPECT_EQ(o->Name(), "PerProject Pool ");
    EXPECT_EQ(o->Parent(), m_Host->FindPath("Pool Holder/PerProject"));
    EXPECT_NEAR(glm::length(o->GetTransform().Position()), 0, 1e-5f); // the world origin
    EXPECT_NEAR(std::abs(o->GetTransform().Rotation().w), 1, 1e-5f);
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_TRUE(pool->ActiveObjects.At(ePoolType::PerProject).List.empty());

    pool->Queue(ePoolType::PerProject, o); // already idle: nothing changes
    EXPECT_EQ(idle.size(), 1u);
    th::GameObject* outsider = m_Engine.CreateObject("Outsider");
    pool->Queue(ePoolType::PerProject, outsider); // never handed out: it joins the idle copies
    EXPECT_EQ(Names(idle), (std::vector<std::string>{"PerProject Pool ", "PerProject Pool "}));
    EXPECT_FALSE(outsider->ActiveSelf());
    // The outsider was queued last, so it lies at the back and is the next one out.
    EXPECT_EQ(pool->Dequeue(ePoolType::PerProject), outsider);
}

// The active list holds a, b, c in the order of hand-out. The reset walks it from the back, skips
// the destroyed b, and leaves c, a in the idle list, so a would be handed out next.
TEST_F(PoolManagerTest, GameResetGivesEveryHandedOutCopyBackLastFirst) {
    PoolConfig config;
    config.Template = MakeTemplate("Dust");
    config.InitialQuantity = 3;
    PoolManager* pool = MakePool(config);
    m_Host->SetActive(true);
    th::GameObject* a = pool->Dequeue(ePoolType::PerProject);
    th::GameObject* b = pool->Dequeue(ePoolType::PerProject);
    th::GameObject* c = pool->Dequeue(ePoolType::PerProject);
    m_Engine.DestroyImmediate(b); // destroyed while out: gone, not handed out again
    GameManagerV1::GameManagerBase::OnGameReset.Raise();
    auto& idle = pool->AvailableObjects.At(ePoolType::PerProject).List;
    ASSERT_EQ(idle.size(), 2u);
    EXPECT_EQ(idle[0].Get(), c);
    EXPECT_EQ(idle[1].Get(), a);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(c->ActiveSelf());
    EXPECT_TRUE(pool->ActiveObjects.At(ePoolType::PerProject).List.empty());

    pool->SetEnabled(false); // disabled, the pool no longer hears resets
    // A disabled pool still hands out copies when asked; it just misses the event, so this copy
    // stays in the active list.
    pool->Dequeue(ePoolType::PerProject);
    GameManagerV1::GameManagerBase::OnGameReset.Raise();
    EXPECT_EQ(pool->ActiveObjects.At(ePoolType::PerProject).List.size(), 1u);
}

// Each round copies every entry that has a template, and the number in the name is the round, not
// the copy. Two rounds over two filled entries give 0, 0, 1, 1.
TEST_F(PoolManagerTest, ListPoolCopiesEveryTemplatePerRoundAndSkipsEmptyEntries) {
    PoolConfig config;
    config.UseList = true;
    config.TemplateList = {MakeTemplate("Drop"), nullptr, MakeTemplate("Splash")};
    config.InitialQuantity = 2;
    PoolManager* pool = MakePool(config);
    m_Host->SetActive(true);
    auto& idle = pool->AvailableObjects.At(ePoolType::PerProject).List;
    EXPECT_EQ(Names(idle), (std::vector<std::string>{"PerProject Pool 0", "PerProject Pool 0",
                                                     "PerProject Pool 1", "PerProject Pool 1"}));
    // The pointers are saved first because Dequeue removes entries from the list. Both sets are
    // then sorted, as a list pool hands out in random order and only the membership can be
    // compared.
    std::vector<th::GameObject*> all;
    for (auto& o : idle) all.push_back(o.Get());
    std::vector<th::GameObject*> handed;
    for (int i = 0; i < 4; ++i) handed.push_back(pool->Dequeue(ePoolType::PerProject));
    std::sort(all.begin(), all.end());
    std::sort(handed.begin(), handed.end());
    EXPECT_EQ(handed, all);                                       // each idle copy once, in a random order
    th::GameObject* fresh = pool->Dequeue(ePoolType::PerProject); // a copy of a random entry
    if (fresh) {                                                  // none when it drew the empty entry
        EXPECT_EQ(fresh->Name(), "PerProject Pool ");
    }
}

// The type is defined, so its lists and holder exist and the lookups succeed, but with no template
// there is nothing to copy. Both forms of Dequeue report that with null and add nothing to the
// active list.
TEST_F(PoolManagerTest, APoolWithoutTemplateMakesNothingAndHandsOutNone) {
    PoolConfig config;
    config.InitialQuantity = 3;
    PoolManager* pool = MakePool(config);
    m_Host->SetActive(true);
    EXPECT_TRUE(pool->AvailableObjects.At(ePoolType::PerProject).List.empty());
    EXPECT_EQ(pool->Dequeue(ePoolType::PerProject), nullptr);
    EXPECT_EQ(pool->Dequeue(ePoolType::PerProject, {1, 1, 1}), nullptr);
    EXPECT_TRUE(pool->ActiveObjects.At(ePoolType::PerProject).List.empty());
    EXPECT_EQ(m_Host->FindPath("Pool Holder/PerProject")->ChildCount(), 0u);
}

// With a holder already in place, its children are taken over under their own names and nothing is
// prebaked: two idle copies result although InitialQuantity asks for five.
TEST_F(PoolManagerTest, ABakedHolderIsReusedAndItsChildrenBecomeTheIdleCopies) {
    PoolConfig config;
    config.Template = MakeTemplate("Dust");
    config.InitialQuantity = 5;
    PoolManager* pool = MakePool(config);
    th::GameObject* baked = m_Engine.CreateObject("Pool Holder", m_Host);
    th::GameObject* type = m_Engine.CreateObject("PerProject", baked);
    m_Engine.CreateObject("Kept 0", type)->SetActive(false);
    m_Engine.CreateObject("Kept 1", type)->SetActive(false);
    // The reference has to be set before activation. Without it the prebake would clear the host's
    // children, as it does with the stray object in the first test.
    pool->PoolHolder = baked;
    m_Host->SetActive(true);
    EXPECT_TRUE(baked->IsAlive());
    EXPECT_EQ(Names(pool->AvailableObjects.At(ePoolType::PerProject).List),
              (std::vector<std::string>{"Kept 0", "Kept 1"}));
    EXPECT_EQ(pool->PoolHolderType.At(ePoolType::PerProject).Get(), type);
    EXPECT_TRUE(pool->ActiveObjects.At(ePoolType::PerProject).List.empty());
}

// With no definition the pool makes no lists and no holder object. Asking for a type then throws,
// unlike a defined type without a template, which returns null.
TEST_F(PoolManagerTest, NoDefinitionLeavesThePoolEmptyAndAnUnknownTypeIsAnError) {
    PoolManager* pool = MakePool({}, /*i_Define=*/false);
    m_Host->SetActive(true);
    EXPECT_TRUE(pool->AvailableObjects.empty());
    EXPECT_TRUE(pool->ActiveObjects.empty());
    EXPECT_EQ(m_Host->ChildCount(), 0u);
    EXPECT_THROW(pool->Dequeue(ePoolType::PerProject), std::out_of_range);
}
