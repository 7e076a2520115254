// The follow camera trails its target after every frame, by position only.
#include "game/camera/CameraBehaviour.h"

#include <gtest/gtest.h>

#include "platform/core/ExecutionOrder.h"
#include "tests/game/support/GameWorld.h"

using namespace th;
using namespace th::test;

namespace {
class CameraBehaviourTest : public GameWorld {
protected:
    void SetUp() override {
        GameObject* o = engine.CreateObject("Rig");
        o->GetTransform().SetEulerAngles({50, 10, 0});
        cam = o->AddComponent<CameraBehaviour>();
        target = engine.CreateObject("Target");
        target->GetTransform().SetPosition({10, 0, 0});
        cam->Target = target;
    }
    // One frame of i_Dt seconds.
    void Frame(float i_Dt) { engine.Step(i_Dt); }
    Vector3 At() { return cam->GetTransform().Position(); }
    CameraBehaviour* cam = nullptr;
    GameObject* target = nullptr;
};
} // namespace

static_assert(ExecutionOrderOf<CameraBehaviour>() == 100);

TEST_F(CameraBehaviourTest, MovesTheRateTimesFrameTimeShareOfTheWay) {
    struct Case {
        float Rate, Dt, Expected; // x after one frame from 0 towards 10
    } cases[] = {{5, 0.02f, 1}, {0, 0.02f, 0}, {50, 0.02f, 10}, {60, 0.02f, 10}, {5, 0.1f, 5}};
    for (const Case& c : cases) {
        config->Camera.MouvementSpeed = c.Rate;
        cam->GetTransform().SetPosition({0, 0, 0});
        Frame(c.Dt);
        EXPECT_NEAR(At().x, c.Expected, 1e-4f) << c.Rate << " at " << c.Dt;
    }
    EXPECT_NEAR(std::abs(glm::dot(cam->GetTransform().Rotation(), QuaternionFromEuler({50, 10, 0}))), 1,
                1e-6f);
}

TEST_F(CameraBehaviourTest, WithoutATargetItStays) {
    cam->Target.Reset();
    cam->GetTransform().SetPosition({1, 2, 3});
    Frame(0.02f);
    EXPECT_EQ(At(), Vector3(1, 2, 3));
    cam->Target = target;
    engine.Destroy(target); // gone at the end of the next frame
    Frame(0.02f);
    const Vector3 last = At();
    Frame(0.02f);
    EXPECT_EQ(At(), last);
}

// After every frame: it sees where the target went during the frame's per-frame hooks.
TEST_F(CameraBehaviourTest, FollowsAfterTheFramesOtherHooks) {
    struct Mover : Component {
        void Update() override { GetTransform().SetPosition({20, 0, 0}); }
    };
    target->AddComponent<Mover>();
    config->Camera.MouvementSpeed = 100;
    Frame(0.02f);
    EXPECT_EQ(At(), Vector3(20, 0, 0));
}
