// The shipped game scene's screens and pooled effects, played through the platform input: the
// start canvas is the welcome screen (one tap starts the level once), the development keys, and
// the dust under the running cleaner taken from the pool.
#include <gtest/gtest.h>

#include "game/effects/FootstepDust.h"
#include "kit/menu/MenuManager.h"
#include "kit/pool/PoolManager.h"
#include "tests/game/support/PlayedGame.h"

using namespace th;
using namespace th::test;

namespace {
bool WelcomeOpened() {
    return VelmoraSDKSlim::MenuManagerV1::MenuManagerBase::Instance()->IsScreenOpened("Screen_Welcome");
}
} // namespace

TEST(ShippedScreens, TheWelcomeScreenIsTheStartCanvasAndOneTapStartsTheLevelOnce) {
    PlayedGame g;
    ASSERT_TRUE(g.Hud().StartScreenCanvas->ActiveSelf());
    EXPECT_TRUE(WelcomeOpened());
    int starts = 0;
    const auto token = GameManager::OnLevelStarted.AddLambda([&] { ++starts; });
    g.Tap(g.Centre());
    GameManager::OnLevelStarted.Remove(token);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(g.Game().GameState, VelmoraSDKSlim::GameManagerV1::eGameState::Playing);
    EXPECT_TRUE(g.Hud().InGameCanvas->ActiveSelf());
    EXPECT_FALSE(g.Hud().StartScreenCanvas->ActiveSelf());
    EXPECT_FALSE(WelcomeOpened());

    // E: the next level, and its start screen is the welcome screen again; its tap works again.
    g.GetInput().InjectKey(eKey::E, true);
    g.Frames(1);
    g.GetInput().InjectKey(eKey::E, false);
    g.Frames(2);
    EXPECT_EQ(g.Storage().CurrentLevel(), 2);
    EXPECT_TRUE(g.Hud().StartScreenCanvas->ActiveSelf());
    EXPECT_TRUE(WelcomeOpened());
    g.Tap(g.Centre());
    EXPECT_TRUE(g.Hud().InGameCanvas->ActiveSelf());

    // Q back to level 1; the reset empties the opened screens before the start screen reopens.
    g.GetInput().InjectKey(eKey::Q, true);
    g.Frames(1);
    g.GetInput().InjectKey(eKey::Q, false);
    g.Frames(2);
    EXPECT_EQ(g.Storage().CurrentLevel(), 1);
    EXPECT_EQ(VelmoraSDKSlim::MenuManagerV1::MenuManagerBase::Instance()->OpenedScreens,
              std::vector<std::string>{"StartScreenCanvas"});
}

TEST(ShippedScreens, RunningRaisesDustFromThePoolWithoutMakingObjects) {
    PlayedGame g;
    g.Tap(g.Centre());
    auto* pool = VelmoraSDKSlim::PoolManager::Instance();
    const auto& idle = pool->AvailableObjects.At(VelmoraSDKSlim::ePoolType::PerProject).List;
    const std::size_t made = idle.size();
    ASSERT_GT(made, 0u);
    for (int i = 0; i < 90; ++i) g.Push({1, 0, 0.3f}); // a second and a half of running
    g.Release();
    const FootstepDust* dust = g.Find<FootstepDust>();
    ASSERT_NE(dust, nullptr);
    EXPECT_GT(dust->PuffCount(), 2);
    const std::size_t out = pool->ActiveObjects.At(VelmoraSDKSlim::ePoolType::PerProject).List.size();
    EXPECT_EQ(idle.size() + out, made); // the copies made up front, handed out and taken back
}
