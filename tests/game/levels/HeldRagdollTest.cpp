// The shipped body, carried by the shipped cleaner around level 1: it hangs on the grip and drags
// along without coming apart or flying off.
#include <gtest/gtest.h>

#include "platform/physics/CharacterJoint.h"
#include "tests/game/support/PlayedGame.h"

using namespace th;
using namespace th::test;

namespace {
float JointGap(const CharacterJoint& i_J) {
    const Vector3 a = i_J.GetTransform().TransformPoint(i_J.Anchor());
    const Vector3 b = i_J.ConnectedBody()->GetTransform().TransformPoint(i_J.ConnectedAnchor());
    return glm::distance(a, b);
}
} // namespace

TEST(HeldRagdoll, FollowsTheCleanerForTenMetresWithinReachOfTheHand) {
    PlayedGame g(1);
    g.Tap(g.Centre());
    DeadBody* body = g.Find<DeadBody>();
    ASSERT_TRUE(g.SteerUntil([&] { return body->GetTransform().Position(); },
                             [&] { return g.Player().IsHoldingBody(); }, 3600));
    std::vector<Rigidbody*> parts = body->CharacterNode->GetComponentsInChildren<Rigidbody>();
    std::vector<CharacterJoint*> joints = body->CharacterNode->GetComponentsInChildren<CharacterJoint>();
    ASSERT_EQ(parts.size(), 10u);
    ASSERT_EQ(joints.size(), 9u);
    GameObject* hand = g.Player().PlayerRightHand.Get();

    // A lap of the room's free middle (clear of the get-away car), turning at each corner.
    const std::vector<Vector3> lap = {
        {-2.5f, 0, 0}, {-2.5f, 0, -2.6f}, {2.5f, 0, -2.6f}, {2.5f, 0, 0}, {-1, 0, 0}};
    float walked = 0, farthest = 0, widestJoint = 0, fastest = 0;
    Vector3 last = g.PlayerPosition();
    for (const Vector3& corner : lap) {
        for (int frame = 0; frame < 600; ++frame) {
            const Vector3 to = corner - g.PlayerPosition();
            if (glm::length(Vector3(to.x, 0, to.z)) < 0.4f) break;
            g.Push(to);
            ASSERT_TRUE(body->IsHeld);
            const Vector3 now = g.PlayerPosition();
            walked += glm::distance(now, last);
            last = now;
            for (Rigidbody* p : parts) {
                ASSERT_FALSE(glm::any(glm::isnan(p->Position()))) << p->GetGameObject().Name();
                farthest = std::max(farthest, glm::distance(p->Position(), hand->GetTransform().Position()));
                fastest = std::max(fastest, glm::length(p->Velocity()));
                EXPECT_GT(p->Position().y, -0.05f) << p->GetGameObject().Name() << " went through the floor";
            }
            for (CharacterJoint* j : joints) {
                ASSERT_TRUE(j->IsLive());
                widestJoint = std::max(widestJoint, JointGap(*j));
            }
        }
    }
    EXPECT_GT(walked, 10.f);
    EXPECT_LT(farthest, 2.2f);    // the whole body within its length (and the grip's give) of the hand
    EXPECT_LT(widestJoint, 0.1f); // no limb comes off
    EXPECT_LT(fastest, 12.f);     // swings, never flies
    std::printf(
        "walked %.1f m: farthest part %.2f m from the hand, widest joint %.3f m, fastest part %.1f m/s\n",
        walked, farthest, widestJoint, fastest);

    // Let go with the action button: it drops where it is and settles on the floor.
    g.Release();
    ASSERT_EQ(g.Hud().ActionButtonText->GetText(), "Release");
    g.Tap(PlayedGame::CentreOf(g.Hud().ActionButton.Get()));
    EXPECT_FALSE(body->IsHeld);
    EXPECT_FALSE(body->IsThrownAway);
    const Vector3 dropAt = body->GetTransform().Position();
    g.Frames(120);
    EXPECT_LT(glm::distance(Vector3(dropAt.x, 0, dropAt.z),
                            Vector3(body->GetTransform().Position().x, 0, body->GetTransform().Position().z)),
              1.5f);
}
