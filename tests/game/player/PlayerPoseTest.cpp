// The cleaner's pose reads its animator: a stride whose rate follows the speed, and a pose per
// carried thing.
#include "game/player/PlayerPose.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

using namespace th;

namespace {
struct PoseScene {
    Engine e;
    GameObject* model = e.CreateObject("Model");
    Animator* anim = model->AddComponent<Animator>();
    PlayerPose* pose = model->AddComponent<PlayerPose>();
    GameObject* legL = e.CreateObject("LegL", model);
    GameObject* armR = e.CreateObject("ArmR", model);
    PoseScene() {
        pose->Animator = anim;
        pose->LeftLeg = legL;
        pose->RightArm = armR;
    }
    void Run(float i_Speed, float i_Seconds) {
        anim->SetBool("Running", i_Speed > 0);
        anim->SetFloat("Speed", i_Speed * i_Speed * 2.5f);
        for (int i = 0; i < int(i_Seconds * 50 + 0.5f); ++i) e.Step(0.02f);
    }
};
} // namespace

TEST(PlayerPose, TheStrideFollowsTheSpeedAndStopsWithTheRun) {
    PoseScene slow, fast;
    slow.Run(2, 0.2f);
    fast.Run(4, 0.2f); // less than a stride: the phase has not wrapped
    EXPECT_NEAR(fast.pose->Phase(), 2 * slow.pose->Phase(), 1e-3f);
    EXPECT_TRUE(fast.anim->IsInState("Run"));
    const float phase = fast.pose->Phase();
    fast.Run(0, 1);
    EXPECT_EQ(fast.pose->Phase(), phase);
    EXPECT_TRUE(fast.anim->IsInState("Idle"));
    EXPECT_NEAR(fast.pose->Current().LeftLeg, 0, 0.1f); // legs back together
}

TEST(PlayerPose, EachCarriedThingHasItsReadablePose) {
    struct Case {
        bool Holding, Pushing, Hose;
        const char* State;
    } cases[] = {{true, false, false, "Carry"}, {false, true, false, "Push"}, {false, false, true, "Hose"}};
    for (const Case& c : cases) {
        PoseScene s;
        s.anim->SetBool("Holding", c.Holding);
        s.anim->SetBool("Pushing", c.Pushing);
        s.anim->SetBool("HoldingHoe", c.Hose);
        s.Run(3, 1);
        EXPECT_TRUE(s.anim->IsInState(c.State)) << c.State;
        const PlayerPose::Angles target = PlayerPose::Target(true, c.Holding, c.Pushing, c.Hose, 0, 38, 30);
        EXPECT_GT(target.RightArm, 40) << c.State; // reaching forward, not swinging
        EXPECT_NEAR(s.pose->Current().RightArm, target.RightArm, 0.5f) << c.State;
        // Forward is -X rotation on the node: the arm's hanging end swings towards +Z.
        const Vector3 hand = s.armR->GetTransform().Rotation() * Vector3(0, -1, 0);
        EXPECT_GT(hand.z, 0.5f) << c.State;
    }
    EXPECT_GT(PlayerPose::Target(false, false, true, false, 0, 38, 30).Torso, 10); // leaning into a push
}
