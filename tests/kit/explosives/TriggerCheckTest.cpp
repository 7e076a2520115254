// The trigger zone over real trigger reports: counted tags are entries' numbers; two counted
// objects activate it once, either leaving deactivates it, the other's next stay report
// reactivates it.
#include "kit/explosives/TriggerCheckBase.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {
using namespace VelmoraSDKSlim;

// Moves tagged spheres in and out of a trigger box by setting their positions and stepping the
// engine, then compares the zone's active flag, its recorded objects and two callback counters.
// The zone receives its reports from the physics step, so a move shows no effect until at least
// one step has run. The counters run on through a test, which makes each expected count a total
// since its start.
constexpr float k_TriggerStep = 0.02f;

class TriggerCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        th::GameObject* zone = m_Engine.CreateObject("Zone");
        auto* box = zone->AddComponent<th::BoxCollider>();
        box->SetSize({2, 2, 2});
        box->SetIsTrigger(true);
        m_Zone = zone->AddComponent<TriggerCheckBase>();
        // The tags are given by number, and an object matches when its tag string is that number
        // in decimal, such as "3" or "12".
        m_Zone->TagsToCheck = {static_cast<eTags>(3), static_cast<eTags>(12)};
        m_Zone->OnIsActive = [this] { ++m_Activations; };
        m_Zone->OnIsNotActive = [this] { ++m_Deactivations; };
    }
    // The body is kinematic so that gravity cannot pull the object out of the zone between frames;
    // it moves when a test sets its position.
    th::GameObject* Mover(const char* i_Name, const char* i_Tag, th::Vector3 i_At) {
        th::GameObject* o = m_Engine.CreateObject(i_Name);
        o->SetTag(i_Tag);
        o->GetTransform().SetPosition(i_At);
        o->AddComponent<th::SphereCollider>()->SetRadius(0.2f);
        o->AddComponent<th::Rigidbody>()->SetKinematic(true);
        return o;
    }
    void Frames(int i_N) {
        for (int i = 0; i < i_N; ++i) m_Engine.Step(k_TriggerStep);
    }
    th::Engine m_Engine;
    TriggerCheckBase* m_Zone = nullptr;
    int m_Activations = 0, m_Deactivations = 0;
};
} // namespace

TEST_F(TriggerCheckTest, TwoCountedObjectsActivateOnceAndEitherLeavingDeactivatesUntilTheOtherStays) {
    th::GameObject* a = Mover("A", "3", {0, 0, 0});
    // A gets its own frames first, so that it is the object that activates the zone and is
    // recorded before B arrives.
    Frames(3);
    // The box reaches from -1 to 1 on each axis, and B covers 0.3 to 0.7 along x, so it is well
    // inside.
    th::GameObject* b = Mover("B", "12", {0.5f, 0, 0});
    Frames(3);
    EXPECT_TRUE(m_Zone->IsActive);
    EXPECT_EQ(m_Activations, 1);
    ASSERT_EQ(m_Zone->ObjectsInsideTrigger.size(), 1u);
    EXPECT_EQ(m_Zone->ObjectsInsideTrigger[0].Get(), a);

    // B was never recorded, yet its leaving counts; A is still inside, and its stay report, which
    // follows the exits within the step, activates the zone again.
    std::vector<bool> seen;
    // The replacement still counts, and it samples IsActive during the callback. The zone is
    // active again by the end of the same step, so the inactive moment could not be seen
    // afterwards.
    m_Zone->OnIsNotActive = [&] {
        ++m_Deactivations;
        seen.push_back(m_Zone->IsActive);
    };
    b->GetTransform().SetPosition({10, 0, 0});
    // A single step must hold both the exit and the stay report that follows it.
    m_Engine.Step(k_TriggerStep);
    EXPECT_EQ(seen, std::vector<bool>{false});
    EXPECT_EQ(m_Deactivations, 1);
    EXPECT_EQ(m_Activations, 2);
    EXPECT_TRUE(m_Zone->IsActive);
    ASSERT_EQ(m_Zone->ObjectsInsideTrigger.size(), 1u);
    EXPECT_EQ(m_Zone->ObjectsInsideTrigger[0].Get(), a);

    // With A gone too, no stay report is left to reactivate the zone, so it remains inactive.
    a->GetTransform().SetPosition({-10, 0, 0});
    Frames(2);
    EXPECT_FALSE(m_Zone->IsActive);
    EXPECT_EQ(m_Deactivations, 2);
    EXPECT_TRUE(m_Zone->ObjectsInsideTrigger.empty());

    Mover("C", "12", {0, 0, 0});
    Frames(2);
    EXPECT_TRUE(m_Zone->IsActive);
    m_Zone->Reset();
    EXPECT_FALSE(m_Zone->IsActive);
    EXPECT_TRUE(m_Zone->ObjectsInsideTrigger.empty());
}

TEST_F(TriggerCheckTest, OrdinaryTagsNeverCountWithTheGamesNamelessTags) {
    EXPECT_TRUE(m_Zone->CheckTag("3"));
    EXPECT_TRUE(m_Zone->CheckTag("12"));
    // "03" has the value 3 but is still refused, so the match is on the exact text and not on a
    // parsed number.
    for (const char* tag : {"Player", "DeadBody", "Untagged", "03", ""})
        EXPECT_FALSE(m_Zone->CheckTag(tag)) << tag;
    Mover("Player", "Player", {0, 0, 0});
    Frames(5);
    EXPECT_FALSE(m_Zone->IsActive);
    EXPECT_EQ(m_Activations, 0);
}
