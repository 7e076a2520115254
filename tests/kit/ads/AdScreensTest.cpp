// The banner background panel and the banner helper (sizes from the screen, following the ads
// manager's banner events), the interstitial countdown, and the hidden debug panel.
#include "kit/ads/AdsBannerBgPanel.h"
#include "kit/ads/AdsDebugButtons.h"
#include "kit/ads/AdsInterstitialPreview.h"
#include "kit/ads/BannerHelpManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/RunMode.h"
#include "platform/core/Screen.h"
#include "platform/ui/Text.h"
#include "tests/kit/ads/AdsTestScene.h"
#include "tests/kit/ads/FakeMediation.h"
#include "tests/support/LogCapture.h"

namespace {

using th::test::AdsTestOptions;
using th::test::AdsTestScene;
using th::test::FakeMediation;
using VelmoraSDKSlim::AdsBannerBgPanel;
using VelmoraSDKSlim::AdsManager;

// Creates the Screen on first use and overwrites it afterwards, so a test can call this again to
// mimic a rotation or another device. It only writes fields: a banner already up is resized at the
// next Step, while showing one reads the new values at once.
void SetScreen(th::Engine& io_E, int i_Width, int i_Height, float i_Dpi) {
    th::Screen& s = io_E.GetOrAddSystem<th::Screen>();
    s.Width = i_Width;
    s.Height = i_Height;
    s.Dpi = i_Dpi;
}

/// An ads canvas in pixels holding the panel, and a main canvas scaled to a 1080 × 1920 layout.
struct PanelScene {
    th::Engine E;
    AdsBannerBgPanel* Panel = nullptr;
    th::Canvas* MainCanvas = nullptr;
    std::vector<int> Updates; // the panel's height at each StateUpdatedListeners raise
    th::EventToken Token = 0;

    PanelScene() {
        SetScreen(E, 1080, 1920, 480);
        // Holds back the creation hooks until the constructor ends, so the panel wakes with its
        // image child, both canvases and the listener below in place.
        th::Engine::CreationBatch batch(E);
        th::GameObject* main = E.CreateObject("HUD");
        MainCanvas = main->AddComponent<th::Canvas>();
        MainCanvas->ScaleMode = th::eCanvasScaleMode::ScaleWithScreenSize;
        // On the 1080 x 1920 screen this gives a scale of 2, so 150 banner pixels are 75 units
        // here. Having the two numbers differ shows up a missing conversion.
        MainCanvas->ReferenceResolution = {540, 960};
        th::GameObject* ads = E.CreateObject("AdsCanvas");
        ads->AddComponent<th::Canvas>()->SortingOrder = 100;
        th::GameObject* panel = E.CreateObject("BannerBgPanel", ads);
        th::GameObject* image = E.CreateObject("Image", panel);
        image->AddComponent<th::RectTransform>()->AnchorMin = {0, 0};
        image->AddComponent<th::Image>();
        Panel = panel->AddComponent<AdsBannerBgPanel>();
        // The listener list is static, shared by every panel in the process, so the token has to
        // be kept to take this lambda out again. A hidden panel is recorded as 0 whatever height
        // its image still has.
        Token = AdsBannerBgPanel::StateUpdatedListeners.AddLambda([this](AdsBannerBgPanel* p) {
            Updates.push_back(p->IsBannerShown() ? static_cast<int>(std::lround(Height())) : 0);
        });
    }
    // The lambda holds this scene's address and the static list outlives the scene, so a later
    // test's raise would call into freed memory. Removing it in the destructor body also comes
    // before the members go: Updates is destroyed before E, whose teardown must not reach it.
    ~PanelScene() { AdsBannerBgPanel::StateUpdatedListeners.Remove(Token); }
    // Height in the units of the ads canvas, which are pixels only while that canvas is unscaled.
    float Height() const { return Panel->BannerBgPanelImage->Rect()->Height(); }
    bool ImageOn() const { return Panel->BannerBgPanelImage->Enabled(); }
};

// Drives the panel through the manager's static events alone, without a direct call or a frame in
// between, so the image has to switch and resize inside the raise itself.
TEST(BannerBgPanel, FollowsTheAdsManagersBannerAtTheBannersHeightInPixels) {
    PanelScene s;
    EXPECT_FALSE(s.ImageOn()) << "hidden from creation";
    EXPECT_EQ(s.Panel->getBannerSize(), 150) << "1080 x 1920 at 480 DPI: 50 dp at scale 3";
    AdsManager::OnBannerShown.Raise();
    EXPECT_TRUE(s.ImageOn());
    EXPECT_FLOAT_EQ(s.Height(), 150);
    // The main canvas lays out 540 x 960 on this screen: half the pixels.
    EXPECT_FLOAT_EQ(s.Panel->GetHeight(s.MainCanvas), 75);
    EXPECT_FLOAT_EQ(s.Panel->GetHeight(), 75) << "the main canvas found is the first one";
    AdsManager::OnBannerHidden.Raise();
    EXPECT_FALSE(s.ImageOn());
    // One raise for each change and none from creation: the panel starting out hidden is not
    // announced.
    EXPECT_EQ(s.Updates, (std::vector<int>{150, 0}));
}

// The dp height of the banner depends on the screen's size in dp, not in pixels: 1080 x 1920 at
// 480 DPI is 360 x 640 dp and gets 50 dp, while 720 x 1280 at 160 DPI is 720 x 1280 dp and gets
// 90.
TEST(BannerBgPanel, AScreenChangeResizesTheShownPanelAndOnlyRecordsTheSizeOtherwise) {
    PanelScene s;
    s.E.Step(0.1f);
    s.Panel->OnBannerShown("None");
    SetScreen(s.E, 720, 1280, 160);
    s.E.Step(0.1f);
    EXPECT_FLOAT_EQ(s.Height(), 90) << "720 x 1280 at 160 DPI: 90 dp at scale 1";
    s.Panel->OnBannerHidden("None");
    SetScreen(s.E, 1080, 1920, 480);
    s.E.Step(0.1f);
    // The 0 comes from hiding the banner. The change back to 480 DPI after it would have added a
    // fourth entry had it raised.
    EXPECT_EQ(s.Updates, (std::vector<int>{150, 90, 0})) << "no raise while hidden";
    EXPECT_FALSE(s.ImageOn());
}

TEST(BannerBgPanel, AnInactivePanelHasNoHeight) {
    PanelScene s;
    // Shown first, so that the zeros below come from the inactive object and not from a banner
    // that was never up.
    s.Panel->OnBannerShown("None");
    s.Panel->GetGameObject().SetActive(false);
    EXPECT_EQ(s.Panel->GetHeight(s.MainCanvas), 0);
    EXPECT_EQ(s.Panel->GetHeight(nullptr), 0);
}

// The shipped game scene's ads canvas scales with the screen (540 x 960 layout): the panel is sized in
// that canvas's units, so on screen it covers exactly the banner's pixels, and GetHeight answers in
// the main canvas's units (the pixels divided by that canvas's scale). A density that is not a
// positive number counts as 160, as the network's own views take it, never a strip of 0 or less.
TEST(BannerBgPanel, OnAScaledAdsCanvasCoversTheBannersPixelsAtAnyDensity) {
    struct Case {
        float Dpi;
        int Pixels;
    };
    // At 40 DPI the scale is 0.25 and 90 dp make 22.5, expected as 22. NaN compares false with
    // everything, so a check for a density of 0 or less would let it through; only asking whether
    // it is above 0 catches all three bad values.
    for (const Case& c : {Case{480, 150}, Case{160, 90}, Case{40, 22}, Case{0, 90}, Case{-160, 90},
                          Case{std::numeric_limits<float>::quiet_NaN(), 90}}) {
        PanelScene s;
        th::Canvas* ads = s.Panel->GetGameObject().Parent()->GetComponent<th::Canvas>();
        ads->ScaleMode = th::eCanvasScaleMode::ScaleWithScreenSize;
        ads->ReferenceResolution = {540, 960};
        // Width and height both give a ratio of 2 here, so the match weight does not alter the
        // scale.
        ads->MatchWidthOrHeight = 0.5f;
        SetScreen(s.E, 1080, 1920, c.Dpi);
        s.Panel->OnBannerShown("None");
        EXPECT_EQ(s.Panel->getBannerSize(), c.Pixels) << c.Dpi;
        const th::RectTransform& rect = *s.Panel->BannerBgPanelImage->Rect();
        EXPECT_FLOAT_EQ(rect.ScreenRect().Height, static_cast<float>(c.Pixels)) << "on screen, at " << c.Dpi;
        EXPECT_FLOAT_EQ(s.Height(), c.Pixels / 2.f) << "in the ads canvas's units, at " << c.Dpi;
        // The main canvas lays out 540 x 960 too: half the pixels; a 1080 x 1920 one takes them all.
        EXPECT_FLOAT_EQ(s.Panel->GetHeight(s.MainCanvas), c.Pixels / 2.f) << c.Dpi;
        // The scale drops to 1, and GetHeight must follow without a frame or another show, so it
        // cannot keep a scale from an earlier call.
        s.MainCanvas->ReferenceResolution = {1080, 1920};
        EXPECT_FLOAT_EQ(s.Panel->GetHeight(s.MainCanvas), static_cast<float>(c.Pixels)) << c.Dpi;
    }
}

// The helper has two getters that differ only in their first letter: GetBannerSize converts to a
// canvas's units and gives 0 with no banner up, getBannerSize gives the pixels.
TEST(BannerHelpManager, GivesTheBannerHeightInACanvassUnitsWhileABannerIsUp) {
    PanelScene s;
    auto* helper = s.E.CreateObject("BannerHelp")->AddComponent<VelmoraSDKSlim::BannerHelpManager>();
    EXPECT_EQ(helper->GetBannerSize(*s.MainCanvas), 0);
    AdsManager::OnBannerShown.Raise();
    EXPECT_FLOAT_EQ(helper->GetBannerSize(*s.MainCanvas), 75);
    EXPECT_EQ(helper->getBannerSize(), 150);
    // Brings the helper back to no banner before it is switched off, otherwise the last check
    // could not tell a missed event from an old state.
    AdsManager::OnBannerHidden.Raise();
    EXPECT_EQ(helper->GetBannerSize(*s.MainCanvas), 0);
    helper->GetGameObject().SetActive(false);
    AdsManager::OnBannerShown.Raise();
    EXPECT_FALSE(helper->IsHaveBanner()) << "a disabled helper no longer listens";
}

// ---------------------------------------------------------------------------------------------

struct PreviewScene {
    th::Engine E;
    VelmoraSDKSlim::AdsInterstitialPreview* Preview = nullptr;
    th::GameObject* Root = nullptr;
    th::Text* Count = nullptr;
    PreviewScene() {
        th::GameObject* host = E.CreateObject("Preview");
        Root = E.CreateObject("Root", host);
        Count = E.CreateObject("Count", Root)->AddComponent<th::Text>();
        // Only the child is hidden. The host stays active because the countdown cannot run on an
        // inactive one.
        Root->SetActive(false);
        Preview = host->AddComponent<VelmoraSDKSlim::AdsInterstitialPreview>();
        Preview->SetRefs();
    }
    /// The label after each frame of i_Frame real seconds until i_Seconds have passed.
    std::vector<std::string> Run(float i_Seconds, float i_Frame = 0.25f) {
        std::vector<std::string> seen;
        // The small margin keeps rounding in the summed time from adding a frame. Time runs in
        // whole frames: 1.6 s at 0.25 s takes 7 frames, 1.75 s in all.
        for (float t = 0; t + 1e-4f < i_Seconds; t += i_Frame) {
            E.Step(i_Frame);
            seen.push_back(Count->GetText());
        }
        return seen;
    }
};

TEST(AdsInterstitialPreview, CountsThreeTwoOneOnRealTimeThenRunsTheCallbackOnce) {
    PreviewScene s;
    // Game time stands still, as in a paused game, so a countdown that used scaled time would stay
    // at 3 for ever.
    s.E.GetTime().TimeScale = 0;
    int calls = 0;
    s.Preview->Show([&] { ++calls; });
    EXPECT_TRUE(s.Root->ActiveSelf());
    EXPECT_EQ(s.Count->GetText(), "3");
    // A count lasts 0.5 s, two frames: 2 appears at 0.5 s, 1 at 1.0 s and 0 at 1.5 s, where the
    // callback runs and the root closes. The last two frames show that nothing restarts.
    EXPECT_EQ(s.Run(2), (std::vector<std::string>{"3", "2", "2", "1", "1", "0", "0", "0"}));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s.Root->ActiveSelf());
    s.Preview->Close();
    EXPECT_EQ(calls, 1) << "the callback is forgotten once run";
}

TEST(AdsInterstitialPreview, AStepCountOfZeroShowsZeroAndCallsBackAtTheFirstStep) {
    PreviewScene s;
    s.Preview->StepCount = 0;
    bool called = false;
    s.Preview->Show([&] { called = true; });
    // No frame has run yet, so the callback came from within Show; callers must be ready for that.
    EXPECT_TRUE(called);
    EXPECT_EQ(s.Count->GetText(), "0");
    EXPECT_FALSE(s.Root->ActiveSelf());
}

TEST(AdsInterstitialPreview, WithoutACallbackItCountsDownAndClosesAndASecondShowReplacesTheCallback) {
    PreviewScene s;
    s.Preview->Show();
    s.Run(1.6f);
    EXPECT_FALSE(s.Root->ActiveSelf());
    std::vector<int> called;
    s.Preview->Show([&] { called.push_back(1); });
    s.Run(0.5f);
    // Comes 0.5 s into the first countdown, which ends 1 s later, within the 2 s run below. The
    // first callback is dropped, not run early.
    s.Preview->Show([&] { called.push_back(2); });
    s.Run(2);
    EXPECT_EQ(called, std::vector<int>{2}) << "the first countdown's end runs the second callback once";
}

TEST(AdsInterstitialPreview, TheAdsManagerAsksForTheInterstitialWhenTheCountdownEnds) {
    FakeMediation* adapter = nullptr;
    AdsTestOptions o = th::test::WithFakeAdapter<AdsTestOptions>(adapter);
    o.WithPreview = true;
    AdsTestScene scene(std::move(o));
    scene.EnableAllAds();
    scene.Frame();
    scene.Ads->ShowInterstitial(nullptr, "None", nullptr, nullptr, nullptr);
    EXPECT_TRUE(scene.Preview->Root->ActiveSelf());
    // The manager hands its request to the preview as the callback, so the network is not asked
    // until the count is over.
    EXPECT_EQ(adapter->InterstitialShows, 0);
    scene.RunFor(1.6f);
    EXPECT_EQ(adapter->InterstitialShows, 1);
    EXPECT_FALSE(scene.Preview->Root->ActiveSelf());
}

TEST(AdsInterstitialPreview, AnInactiveHostSaysSoByNameAndTheInterstitialComesWithoutTheCountdown) {
    FakeMediation* adapter = nullptr;
    AdsTestOptions o = th::test::WithFakeAdapter<AdsTestOptions>(adapter);
    o.WithPreview = true;
    AdsTestScene scene(std::move(o));
    scene.EnableAllAds();
    scene.Frame();
    scene.Preview->GetGameObject().SetActive(false);
    // Capturing starts after the set-up, so the report can only come from the call below.
    th::test::LogCapture log;
    scene.Ads->ShowInterstitial(nullptr, "None", nullptr, nullptr, nullptr);
    EXPECT_TRUE(
        log.HasReport(th::eLogLevel::Error, {"AdsInterstitialPreview", "AdsManager/Preview", "inactive"}));
    // Checked without running a frame: a countdown that cannot start must not hold back or lose
    // the ad.
    EXPECT_EQ(adapter->InterstitialShows, 1);
    EXPECT_FALSE(scene.Preview->Root->ActiveSelf());
}

// ---------------------------------------------------------------------------------------------

class AdsDebugButtonsTest : public ::testing::Test {
protected:
    // Every test calls this first, as the pointers below are null until then. The arguments are
    // captured by value in a set-up step that is handed over to the scene with the options.
    void Make(bool i_InEditor, int i_ClickCounterDefault, bool i_ShowInEditor = true) {
        AdsTestOptions o = th::test::WithFakeAdapter<AdsTestOptions>(m_Adapter);
        o.Configure = [this, i_InEditor, i_ClickCounterDefault, i_ShowInEditor](AdsTestScene& s) {
            if (i_InEditor) s.E.AddSystem<th::RunMode>().InEditor = true;
            // The tap target lives outside the panel, since the panel hides itself and would take
            // its own way in with it.
            th::GameObject* target = s.E.CreateObject("Secret");
            target->AddComponent<th::Image>();
            th::Button* tap = target->AddComponent<th::Button>();
            th::GameObject* panel = s.E.CreateObject("DebugPanel");
            for (const char* name : {"TestShowBanner", "TestShowInterstitial", "ShowMediationDebugPanel"})
                s.E.CreateObject(name, panel)->AddComponent<th::Button>();
            m_Buttons = panel->AddComponent<VelmoraSDKSlim::AdsDebugButtons>();
            m_Buttons->TestSuiteTapTarget = tap;
            // The creation step copies this into ClickCounter, so it has to be set before that
            // step runs.
            m_Buttons->ClickCounterDefault = i_ClickCounterDefault;
            m_Buttons->ShowInEditor = i_ShowInEditor;
            m_Tap = tap;
        };
        m_Scene = std::make_unique<AdsTestScene>(std::move(o));
        m_Scene->EnableAllAds();
        m_Scene->Frame();
    }
    bool PanelShown() const { return m_Buttons->GetGameObject().ActiveSelf(); }

    FakeMediation* m_Adapter = nullptr;
    std::unique_ptr<AdsTestScene> m_Scene;
    VelmoraSDKSlim::AdsDebugButtons* m_Buttons = nullptr;
    th::Button* m_Tap = nullptr;
};

TEST_F(AdsDebugButtonsTest, OnADeviceWithTheSwitchOffTapsDoNotCountDown) {
    Make(false, 3);
    EXPECT_FALSE(PanelShown()) << "hidden at creation";
    // Five taps against a count of three: enough to open the panel if they were counted.
    for (int i = 0; i < 5; ++i) m_Tap->Click();
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(m_Buttons->ClickCounter, 3);
}

TEST_F(AdsDebugButtonsTest, WithTheSwitchOnTheNthTapOpensThePanelAndReportsIt) {
    Make(false, 3);
    // Turned on after creation, so the switch has to be read at each tap and not once at the
    // start.
    m_Scene->Config().IsTestSuiteEnabled.SetValue(true);
    m_Tap->Click();
    m_Tap->Click();
    EXPECT_FALSE(PanelShown());
    m_Tap->Click();
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(m_Buttons->ClickCounter, 3) << "restored for the next time";
    EXPECT_EQ(m_Scene->Analytics->Events,
              std::vector<std::string>{"TestSuite:ShowingAdsDebugButtons:None:0"});
    // The panel's buttons reach the ads manager.
    for (const char* name : {"TestShowBanner", "TestShowInterstitial", "ShowMediationDebugPanel"})
        m_Buttons->GetGameObject().FindChild(name)->GetComponent<th::Button>()->Click();
    EXPECT_EQ(m_Adapter->BannerShows, 1);
    // This scene asks for no preview, so the interstitial is requested within the click and needs
    // no frames.
    EXPECT_EQ(m_Adapter->InterstitialShows, 1);
    EXPECT_EQ(m_Adapter->DebuggerShows, 1);
}

TEST_F(AdsDebugButtonsTest, TheDeclaredDefaultsOpenItAtTheFirstTapAndTheEditorNeedsNoSwitch) {
    Make(true, -1);
    EXPECT_TRUE(PanelShown()) << "stays up in the editor";
    // Hidden by hand, because in the editor it is already up and the tap's effect could not be
    // seen.
    m_Buttons->GetGameObject().SetActive(false);
    EXPECT_EQ(m_Buttons->ClickCounter, -1) << "the creation step copies the default";
    m_Tap->Click();
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(m_Buttons->ClickCounterDefault, -1) << "recorded from the counter at the first tap";
}

// The editor lifts the need for the switch but not the count: with 2, the first tap leaves one to
// go and the second opens the panel.
TEST_F(AdsDebugButtonsTest, KeptHiddenInTheEditorItOpensAtTheNthTapWithoutTheSwitch) {
    Make(true, 2, false);
    EXPECT_FALSE(PanelShown());
    m_Tap->Click();
    EXPECT_FALSE(PanelShown());
    m_Tap->Click();
    EXPECT_TRUE(PanelShown());
}

} // namespace
