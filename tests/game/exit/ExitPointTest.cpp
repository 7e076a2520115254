// Leaving a level: the get-away car's drive and the portal, each ending on the completed screen.
#include "game/exit/ExitPoint.h"

#include <gtest/gtest.h>

#include "tests/game/support/GameWorld.h"

using namespace th;
using namespace th::test;

namespace {

class ExitPointTest : public GameWorld {
protected:
    void SetUp() override {
        Boot();
        completed = engine.CreateObject("Completed");
        // Hidden at the start, so finding it active later proves that the exit showed it.
        completed->SetActive(false);
        hud->LevelCompletedCanvas = completed;
        GameObject* o = engine.CreateObject("ExitPoint");
        exit = o->AddComponent<ExitPoint>();
        marker = engine.CreateObject("Marker", o);
        smoke = engine.CreateObject("Smoke", o);
        smoke->SetActive(false);
        exit->FxToDisableOnExit = marker;
        exit->FxToEnableOnExit = smoke;
        car = engine.CreateObject("Car");
        car->GetTransform().SetPosition({1, 0, 2});
        car->GetTransform().SetEulerAngles({0, -90, 0}); // facing -x
        exit->GetAwayCar = car;
    }
    GameObject* completed = nullptr;
    ExitPoint* exit = nullptr;
    GameObject* marker = nullptr;
    GameObject* smoke = nullptr;
    GameObject* car = nullptr;
};

} // namespace

TEST_F(ExitPointTest, TheCarDrivesTenUnitsForwardInTwoSecondsSlowingDownThenTheLevelIsComplete) {
    exit->PlayerExit();
    EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_TRUE(smoke->ActiveSelf());
    EXPECT_FALSE(completed->ActiveSelf());
    StepSeconds(1);
    // The car starts at x = 1 and drives towards -x, so 1 - x is the distance covered. At half
    // time the ease-out gives 1 - 0.5 * 0.5 = 0.75 of ten units, about 7.5, which the bounds of 7
    // and 8 enclose.
    const float firstSecond = 1 - car->GetTransform().Position().x;
    EXPECT_GT(firstSecond, 7); // a quadratic ease-out covers three quarters in half the time
    EXPECT_LT(firstSecond, 8);
    EXPECT_FALSE(completed->ActiveSelf());
    // Brings the total to 2.02 s, just past the two-second drive, so frame rounding cannot leave
    // it unfinished. The end is x = 1 - 10 = -9 with z unchanged.
    StepSeconds(1.02f);
    EXPECT_NEAR(car->GetTransform().Position().x, -9, 1e-3f);
    EXPECT_NEAR(car->GetTransform().Position().z, 2, 1e-3f);
    EXPECT_TRUE(completed->ActiveSelf());
}

TEST_F(ExitPointTest, APortalCompletesAtOnceAndLeavesTheCarAlone) {
    exit->ExitOption = eExitOptions::Portal;
    exit->PlayerExit();
    // Checked before any frame is stepped: the portal completes inside the PlayerExit call itself.
    EXPECT_TRUE(completed->ActiveSelf());
    StepSeconds(0.5f);
    EXPECT_EQ(car->GetTransform().Position(), Vector3(1, 0, 2));
}
