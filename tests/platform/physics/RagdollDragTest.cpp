#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/PointJoint.h"
#include "platform/physics/Ragdoll.h"

using namespace th;
using namespace th::test;

namespace {

float JointGap(const CharacterJoint& i_J) {
    Vector3 a = i_J.GetTransform().TransformPoint(i_J.Anchor());
    Vector3 b = i_J.ConnectedBody()->GetTransform().TransformPoint(i_J.ConnectedAnchor());
    return glm::distance(a, b);
}

} // namespace

// A body lying on the floor hangs by its chest on a kinematic grip (the carrier's hand) that is
// moved with MovePosition every step, the way a carried body is dragged across a level.
TEST(RagdollDrag, KinematicGripDragsARagdollAcrossTheFloor) {
    Engine e;
    GameObject* floor = Spawn(e, "Floor", {0, -0.5f, 0});
    Box(floor, {60, 1, 60});
    Ragdoll body = Ragdoll::Build(e, {0, 0.2f, 0}, glm::angleAxis(glm::radians(90.f), Vector3(1, 0, 0)));
    ASSERT_EQ(body.Parts.size(), 10u);
    RunFor(e, 1.0f); // settle
    for (Rigidbody* p : body.Parts) EXPECT_GT(p->Position().y, 0.0f) << p->GetGameObject().Name();

    Rigidbody* chest = body.Parts[2];
    GameObject* hand = Spawn(e, "Hand", chest->Position());
    Rigidbody* grip = Body(hand);
    grip->SetKinematic(true);
    auto* hold = chest->GetGameObject().AddComponent<PointJoint>();
    hold->SetConnectedBody(grip);

    const Vector3 start = chest->Position();
    const Vector3 speed{3, 0, 0};
    float worstGrip = 0, worstJoint = 0, fastest = 0, lowest = 10;
    const int steps = 150; // 3 s, 9 m
    for (int i = 1; i <= steps; ++i) {
        // Lift to hand height over the first half second, then walk.
        float lift = std::min(i * k_Step / 0.5f, 1.f) * 0.6f;
        grip->MovePosition(start + speed * (i * k_Step) + Vector3(0, lift, 0));
        e.Step(k_Step);
        worstGrip = std::max(worstGrip, glm::distance(chest->Position(), grip->Position()));
        for (Rigidbody* p : body.Parts) {
            fastest = std::max(fastest, glm::length(p->Velocity()));
            lowest = std::min(lowest, p->Position().y);
            ASSERT_FALSE(glm::any(glm::isnan(p->Position()))) << p->GetGameObject().Name();
            if (auto* j = p->GetComponent<CharacterJoint>()) {
                ASSERT_TRUE(j->IsLive());
                worstJoint = std::max(worstJoint, JointGap(*j));
            }
        }
    }
    EXPECT_LT(worstGrip, 0.1f);   // stays on the grip
    EXPECT_LT(worstJoint, 0.08f); // limbs stay attached
    EXPECT_LT(fastest, 12.f);     // follows at walking pace, no blow-up
    EXPECT_GT(lowest, -0.05f);    // never through the floor
    Vector3 pelvis = body.Parts[0]->Position();
    EXPECT_NEAR(pelvis.x - start.x, 9, 1.0f); // the whole body came along
    for (Rigidbody* p : body.Parts) EXPECT_LT(glm::distance(p->Position(), grip->Position()), 2.2f);

    // Letting go: the body drops and comes to rest on the floor.
    hand->SetActive(false);
    EXPECT_FALSE(hold->IsLive());
    RunFor(e, 3.0f);
    for (Rigidbody* p : body.Parts) {
        EXPECT_GT(p->Position().y, 0.0f);
        EXPECT_LT(p->Position().y, 0.5f);
    }
}

TEST(RagdollDrag, JointToADestroyedBodyStaysBrokenAndAJointToTheWorldHangs) {
    Engine e;
    GameObject* a = Spawn(e, "A", {0, 2, 0});
    Sphere(a, 0.2f);
    Rigidbody* ra = Body(a);
    auto* toWorld = a->AddComponent<PointJoint>();
    toWorld->SetAnchor({0, 0.5f, 0}); // hangs from a world point 0.5 m above
    GameObject* b = Spawn(e, "B", {0, 1, 0});
    Sphere(b, 0.2f);
    Body(b);
    auto* toA = b->AddComponent<CharacterJoint>();
    toA->SetConnectedBody(ra);
    toA->SetAnchor({0, 0.5f, 0});
    RunFor(e, 2.0f);
    EXPECT_TRUE(toWorld->IsLive());
    EXPECT_TRUE(toA->IsLive());
    EXPECT_NEAR(glm::distance(a->GetTransform().Position(), Vector3(0, 2.5f, 0)), 0.5f, 0.05f);
    EXPECT_LT(a->GetTransform().Position().y, 2.1f); // hangs below its pivot
    e.Destroy(a);
    RunFor(e, 1.0f);
    EXPECT_FALSE(toA->IsLive());
    EXPECT_LT(b->GetTransform().Position().y, 0); // falls freely
}

// A grip that goes live a metre from what it holds: the error reduction sets how hard it pulls.
TEST(RagdollDrag, ALowErrorReductionClosesAJointsStartingGapWithoutAJolt) {
    struct Case {
        float Share;
        float MinPeak, MaxPeak; // fastest the held ball moves, m/s
    } cases[] = {{0.2f, 8, 20}, {0.05f, 0, 3.5f}};
    for (const Case& c : cases) {
        Engine e;
        GameObject* ball = Spawn(e, "Ball", {0, 1, 0});
        Sphere(ball, 0.1f);
        Body(ball, 5, false);
        auto* grip = ball->AddComponent<PointJoint>();
        grip->SetAutoConfigureConnectedAnchor(false);
        grip->SetConnectedAnchor({1, 1, 0}); // a world point 1 m away
        grip->SetErrorReduction(c.Share);
        float peak = 0;
        for (int i = 0; i < 100; ++i) {
            e.Step(k_Step);
            peak = std::max(peak, glm::length(ball->GetComponent<Rigidbody>()->Velocity()));
        }
        EXPECT_GT(peak, c.MinPeak) << c.Share;
        EXPECT_LT(peak, c.MaxPeak) << c.Share;
        EXPECT_LT(glm::distance(ball->GetTransform().Position(), Vector3(1, 1, 0)), 0.05f) << c.Share;
    }
}
