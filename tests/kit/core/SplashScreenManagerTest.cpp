// The splash timeline on the fake clock: with the defaults the logo fades from 1.025 s to 2.775 s,
// the background from 2.775 s to 4.025 s, IsFinished turns true at 3.375 s and the layer hides at
// the end; a killed timeline ends it at once.
#include "kit/core/SplashScreenManager.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/RunMode.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/RectTransform.h"

namespace {
using namespace VelmoraSDKSlim;

// At 5 ms a step, the expected times fall on whole steps (1.025 s is step 205), which leaves only
// rounding and the order of updates within a frame to the tolerance.
constexpr float k_Step = 0.005f;

class SplashTest : public ::testing::Test {
protected:
    // The authored layout: Splash (manager) > Layer (canvas) > Group > SplashBackground (hidden) > SplashLogo.
    SplashScreenManager* Make(bool i_Show) {
        th::GameObject* host = m_Engine.CreateObject("Splash");
        // The host stays off until line-up is complete, because activating it is what starts the
        // splash: the switch, the child objects and both callbacks have to be in place by then.
        host->SetActive(false);
        m_Splash = host->AddComponent<SplashScreenManager>();
        m_Splash->ShowSplash = i_Show;
        th::GameObject* layer = m_Engine.CreateObject("Layer", host);
        layer->AddComponent<th::RectTransform>();
        m_Canvas = layer->AddComponent<th::Canvas>();
        th::GameObject* background =
            m_Engine.CreateObject("SplashBackground", m_Engine.CreateObject("Group", layer));
        m_Background = background->AddComponent<th::Image>();
        m_Logo = m_Engine.CreateObject("SplashLogo", background)->AddComponent<th::Image>();
        // Hidden again after its child is built, so that finding it active after Make proves the
        // manager turned it on.
        background->SetActive(false);
        // The callbacks store the time of each call, not a flag, so a test can check both how
        // often and when they fire.
        m_Splash->OnSplashScreenShownStart = [this] { m_Started.push_back(Now()); };
        m_Splash->OnSplashScreenShownFinished = [this] { m_Finished.push_back(Now()); };
        host->SetActive(true);
        return m_Splash;
    }
    double Now() const { return m_Engine.GetTime().GameTime; }
    void Step() { m_Engine.Step(k_Step); }

    th::Engine m_Engine;
    SplashScreenManager* m_Splash = nullptr;
    th::Canvas* m_Canvas = nullptr;
    th::Image* m_Background = nullptr;
    th::Image* m_Logo = nullptr;
    std::vector<double> m_Started, m_Finished;
};
} // namespace

TEST_F(SplashTest, DefaultTimelineFadesTheLogoThenTheBackgroundAndHides) {
    Make(true);
    // No test code assigns these three references: the manager finds the canvas, background and
    // logo among the objects beneath it as it starts.
    EXPECT_EQ(m_Splash->m_SplashCanvas.Get(), m_Canvas);
    EXPECT_EQ(m_Splash->m_SplashBackground.Get(), m_Background);
    EXPECT_EQ(m_Splash->m_SplashLogo.Get(), m_Logo);
    EXPECT_FALSE(m_Splash->IsFinished);
    EXPECT_TRUE(m_Background->GetGameObject().ActiveSelf()); // shown when the splash starts

    // Each of these keeps the first moment its condition was seen; the empty check in the loop
    // stops later frames from overwriting it.
    std::optional<double> logoFading, logoGone, backgroundFading, backgroundGone, finished, hidden;
    // Runs past the expected end at 4.025 s, so that the hiding of the layer falls inside the
    // loop.
    while (Now() < 4.3) {
        Step();
        const double t = Now();
        if (!logoFading && m_Logo->Colour.a < 1) logoFading = t;
        if (!logoGone && m_Logo->Colour.a <= 0) logoGone = t;
        if (!backgroundFading && m_Background->Colour.a < 1) backgroundFading = t;
        if (!backgroundGone && m_Background->Colour.a <= 0) backgroundGone = t;
        if (!finished && m_Splash->IsFinished) finished = t;
        if (!hidden && !m_Canvas->GetGameObject().ActiveSelf()) hidden = t;
    }
    // One step because a change is only seen after a whole step, and half a step for rounding: 7.5
    // ms, so 1.025 s accepts 1.0175 to 1.0325 s.
    const double slack = k_Step * 1.5;
    ASSERT_EQ(m_Started.size(), 1u);
    EXPECT_NEAR(m_Started[0], 0.025, slack);
    EXPECT_NEAR(*logoFading, 1.025, slack);
    EXPECT_NEAR(*logoGone, 2.775, slack);
    EXPECT_NEAR(*backgroundFading, 2.775, slack);
    EXPECT_NEAR(*backgroundGone, 4.025, slack);
    // IsFinished turns true 0.6 s into the background's 1.25 s fade, while the layer is still
    // visible and well before the finished callback at 4.025 s.
    EXPECT_NEAR(*finished, 3.375, slack);
    EXPECT_NEAR(*hidden, 4.025, slack);
    ASSERT_EQ(m_Finished.size(), 1u);
    EXPECT_NEAR(m_Finished[0], 4.025, slack);
}

TEST_F(SplashTest, WithoutItsSwitchNothingRunsAndIsFinishedStaysTrue) {
    // Added before Make, since the choice between the two switches is made when the host is
    // activated. ShowSplash is true here and still has no effect.
    m_Engine.AddSystem<th::RunMode>().InEditor = true; // a tool run: the editor's switch, off, decides
    Make(true);
    // 1000 steps are 5 s, longer than the whole 4.025 s timeline.
    for (int i = 0; i < 1000; ++i) Step();
    EXPECT_TRUE(m_Splash->IsFinished);
    EXPECT_FALSE(m_Background->GetGameObject().ActiveSelf());
    // Hiding the layer belongs to the end of the timeline, so a splash that never runs leaves it
    // active.
    EXPECT_TRUE(m_Canvas->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(m_Logo->Colour.a, 1);
    EXPECT_TRUE(m_Started.empty());
    EXPECT_TRUE(m_Finished.empty());
}

TEST_F(SplashTest, OnADeviceShowSplashOffKeepsItAwayAndInTheEditorItsOwnSwitchRunsIt) {
    Make(false);
    EXPECT_TRUE(m_Splash->IsFinished);
    m_Engine.DestroyImmediate(&m_Splash->GetGameObject());
    m_Engine.AddSystem<th::RunMode>().InEditor = true;
    th::GameObject* host = m_Engine.CreateObject("Splash 2");
    host->SetActive(false);
    auto* splash = host->AddComponent<SplashScreenManager>();
    // This host has no layer or images beneath it: the switch alone makes IsFinished false at
    // activation.
    splash->ShowSplashOnEditor = true;
    host->SetActive(true);
    EXPECT_FALSE(splash->IsFinished);
}

TEST_F(SplashTest, AKilledTimelineHidesTheLayerAndFinishesOnce) {
    Make(true);
    // 0.5 s is before the logo starts to fade at 1.025 s, so nothing but the kill can hide the
    // layer here.
    for (int i = 0; i < 100; ++i) Step();                 // half a second in
    m_Engine.GetOrAddSystem<th::TweenSystem>().KillAll(); // what a game reset does to tweens
    // No step lies between the kill and these checks: the timeline's end handling runs inside
    // KillAll itself.
    EXPECT_FALSE(m_Canvas->GetGameObject().ActiveSelf());
    ASSERT_EQ(m_Finished.size(), 1u);
    EXPECT_NEAR(m_Finished[0], 0.5, k_Step * 1.5);
    for (int i = 0; i < 1000; ++i) Step();
    EXPECT_EQ(m_Finished.size(), 1u);
    // The finished callback does not imply IsFinished, which is set only by reaching its point in
    // the timeline.
    EXPECT_FALSE(m_Splash->IsFinished); // the kill came before the half-way point of the background
}
