// The shipped game scene's screens and pooled effects, played through the platform input: the
// start canvas is the welcome screen (one tap starts the level once), the development keys, and
// the dust under the running cleaner taken from the pool.
#include <gtest/gtest.h>

#include "game/effects/FootstepDust.h"
#include "kit/ads/AdsDebugButtons.h"
#include "kit/ads/AdsScreensDummy.h"
#include "kit/menu/MenuManager.h"
#include "kit/pool/PoolManager.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "platform/core/RunMode.h"
#include "platform/ui/Button.h"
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

// The ads test panel: hidden from the start, opened by taps on a clear square in the top-left
// corner (five of them), on a device only while the remote switch is on.
TEST(ShippedScreens, TheHiddenCornerTargetsTapsOpenTheAdsTestPanel) {
    PlayedGame g;
    auto* panel = g.Find<VelmoraSDKSlim::AdsDebugButtons>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->TestSuiteTapTarget.Get(), nullptr);
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf()) << "hidden at creation, in editor runs too";
    const Vector2 corner = PlayedGame::CentreOf(&panel->TestSuiteTapTarget->GetGameObject());
    EXPECT_LT(corner.x, g.ScreenSize().x * 0.1f);
    EXPECT_GT(corner.y, g.ScreenSize().y * 0.9f);

    // As on a device, with the switch off: taps do not count down.
    g.GetEngine().FindSystem<RunMode>()->InEditor = false;
    for (int i = 0; i < 6; ++i) g.Tap(corner);
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    EXPECT_EQ(g.Game().GameState, VelmoraSDKSlim::GameManagerV1::eGameState::Idle)
        << "the start screen missed them";

    VelmoraSDKSlim::RootRemoteSettings().FirebaseRemoteConfig.IsTestSuiteEnabled.SetValue(true);
    for (int i = 0; i < 4; ++i) g.Tap(corner);
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    g.Tap(corner);
    EXPECT_TRUE(panel->GetGameObject().ActiveSelf()) << "the fifth tap";
    // Its buttons are bound: the first one opens the network's mediation debugger.
    GameObject* debugger = panel->GetGameObject().FindChild("ShowMediationDebugPanel");
    ASSERT_NE(debugger, nullptr);
    EXPECT_GE(debugger->GetComponent<Button>()->OnClick.Count(), 1u);
    EXPECT_NE(g.Find<VelmoraSDKSlim::AdsScreensDummy>(), nullptr);
}
