// Plays the shipped levels through the platform input alone: taps on the HUD's canvases and the
// thumb on its touch area. The test reads where things are to steer, and never calls the game.
#include <gtest/gtest.h>

#include "tests/game/support/PlayedGame.h"

using namespace th;
using namespace th::test;

namespace {
constexpr int k_Minute = 60 * 60; // frames
}

TEST(PlayThrough, LevelOneFromTheStartTapToTheNextLevel) {
    PlayedGame g;
    ASSERT_EQ(g.Storage().CurrentLevel(), 1);
    ASSERT_TRUE(g.Hud().StartScreenCanvas->ActiveSelf());
    EXPECT_EQ(g.Hud().LevelText->GetText(), "Level 1");

    g.Tap(g.Centre());
    ASSERT_TRUE(g.Hud().InGameCanvas->ActiveSelf());
    ASSERT_EQ(g.Game().GameState, VelmoraSDKSlim::GameManagerV1::eGameState::Playing);

    // To the body: it is picked up on contact.
    DeadBody* body = g.Find<DeadBody>();
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(g.SteerUntil([&] { return body->GetTransform().Position(); },
                             [&] { return g.Player().IsHoldingBody(); }, k_Minute));
    EXPECT_TRUE(body->IsHeld);

    // Dragged to the dumpster: thrown in on reaching its mouth.
    Dumpster* dumpster = g.Find<Dumpster>();
    ASSERT_TRUE(g.SteerUntil([&] { return PlayedGame::TriggerCentre(dumpster->GetGameObject()); },
                             [&] { return g.Game().DeadBodiesDisposed == 1; }, k_Minute));
    EXPECT_TRUE(body->IsThrownAway);
    EXPECT_TRUE(dumpster->IsClosed);
    EXPECT_TRUE(g.Game().ThrewAllBodies);
    EXPECT_EQ(g.BodiesText(), "1/1");

    // The hose from the hydrant.
    WaterHydrant* hydrant = g.Find<WaterHydrant>();
    ASSERT_TRUE(g.SteerUntil([&] { return hydrant->GetTransform().Position(); },
                             [&] { return g.Player().IsHoldingWaterHoe(); }, k_Minute));
    EXPECT_TRUE(hydrant->RopeInstance);

    ASSERT_TRUE(g.Wash(2 * k_Minute)) << "blood bar: " << g.BloodText();
    g.Frames(30);
    ASSERT_TRUE(g.Game().IsCleaningComplete);

    // The exit appears; reaching it puts the hose away and leaves in the car.
    ExitPoint* exit = g.Find<ExitPoint>();
    ASSERT_TRUE(exit->GetGameObject().ActiveSelf());
    ASSERT_TRUE(g.SteerUntil([&] { return exit->GetTransform().Position(); },
                             [&] { return g.Player().HasLeft(); }, k_Minute));
    EXPECT_FALSE(g.Player().IsHoldingWaterHoe());
    g.Release();
    ASSERT_TRUE(g.FramesUntil([&] { return g.Hud().LevelCompletedCanvas->ActiveSelf(); }, 4 * 60));

    g.Tap(PlayedGame::CentreOf(&g.Hud().TapToContinueButton->GetGameObject()));
    g.Frames(2);
    EXPECT_EQ(g.Storage().CurrentLevel(), 2);
    EXPECT_EQ(g.Storage().HighScoreLevel(), 2);
    EXPECT_EQ(g.Game().CurrentLevelIndex, 1);
    ASSERT_TRUE(g.Game().CurrentLevelInstance);
    EXPECT_EQ(g.Game().CurrentLevelInstance->Name(), "Level2");
    EXPECT_TRUE(g.Hud().StartScreenCanvas->ActiveSelf());
    EXPECT_EQ(g.Hud().LevelText->GetText(), "Level 2");
}

// Level 3: a body into the car's trunk turns the car pushable, and the cleaner pushes it away.
TEST(PlayThrough, LevelThreeABodyInTheCarMakesItPushable) {
    PlayedGame g(3);
    ASSERT_EQ(g.Storage().CurrentLevel(), 3);
    g.Tap(g.Centre());
    Dumpster* trunk = nullptr;
    for (Dumpster* d : g.FindAll<Dumpster>())
        if (d->DisposalType == eDisposalOptions::PushableCar) trunk = d;
    ASSERT_NE(trunk, nullptr);
    Rigidbody* car = trunk->PushableCar->CarRB.Get();
    ASSERT_TRUE(car->IsKinematic());

    // The nearest body, to the trunk.
    DeadBody* body = nullptr;
    for (DeadBody* b : g.FindAll<DeadBody>())
        if (!body || glm::distance(b->GetTransform().Position(), trunk->GetTransform().Position()) <
                         glm::distance(body->GetTransform().Position(), trunk->GetTransform().Position()))
            body = b;
    ASSERT_TRUE(g.SteerUntil([&] { return body->GetTransform().Position(); },
                             [&] { return g.Player().IsHoldingBody(); }, k_Minute));
    ASSERT_EQ(g.Player().HeldBody(), body);
    ASSERT_TRUE(g.SteerUntil([&] { return PlayedGame::TriggerCentre(trunk->GetGameObject()); },
                             [&] { return body->IsThrownAway; }, k_Minute));
    EXPECT_EQ(g.Game().DeadBodiesDisposed, 1);
    ASSERT_TRUE(g.FramesUntil([&] { return !car->IsKinematic(); }, 90)); // once the trunk lid is shut
    EXPECT_TRUE(car->GetGameObject().CompareTag("Pushable"));

    // Push it along its length, from its trunk end.
    const Vector3 start = car->Position();
    const Vector3 along = car->GetTransform().Forward();
    ASSERT_TRUE(g.SteerTo(start - along * 3.2f, 0.3f, k_Minute));
    for (int i = 0; i < 120; ++i) g.Push(along);
    EXPECT_TRUE(g.Player().IsCollidingWithPushable() || glm::distance(car->Position(), start) > 1);
    EXPECT_GT(glm::dot(car->Position() - start, along), 0.8f) << "the car was pushed away";
}

// The first levels can be played to their end by walking straight at each goal; the later ones put
// walls and furniture in the way, and the bot plays every level on paths it plans (tests/app).
TEST(PlayThrough, TheFirstLevelsToTheirCompletedScreenWalkingStraight) {
    for (int level : {1, 2}) {
        PlayedGame g(level);
        const std::string stuck = g.PlayLevel();
        EXPECT_EQ(stuck, "") << "level " << level;
        const double seconds = g.GetEngine().GetTime().GameTime;
        EXPECT_LT(seconds, 90) << "level " << level;
        std::printf("level %d played through in %.1f s of game time\n", level, seconds);
    }
}
