// The cross-promotion window between levels: when it shows on first and later launches, its
// counters, the slide, the store page and the video it is given.
#include "kit/engagement/CrossPromoVid.h"

#include <functional>
#include <set>

#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"
#include "tests/kit/analytics/AnalyticsFixture.h"

namespace VelmoraSDKSlim {

// The window's parts, wired in code as a scene file wires them.
struct CrossPromoVidTestAccess {
    // Fills the window's private fields. Call it while the window is still inactive; a second call
    // before activation replaces the parts, lines and ads that SetUp gave, which is how single
    // tests change them.
    static void Wire(CrossPromoVid& o_W, th::Button* i_Play, th::Button* i_Close, th::RectTransform* i_Panel,
                     th::Text* i_Line, th::VideoPlayer* i_Video, std::vector<std::string> i_Lines,
                     std::vector<th::Ref<AdConfiguration>> i_Ads) {
        o_W.m_PlayBtn = i_Play;
        o_W.m_CloseBtn = i_Close;
        o_W.m_Parent = i_Panel;
        o_W.m_Promotext = i_Line;
        o_W.m_VideoPlayer = i_Video;
        o_W.m_PromoTexts = std::move(i_Lines);
        o_W.m_AdConfigs = std::move(i_Ads);
    }
};

namespace test {
namespace {

// The authored resting place of the panel: a slide starts at the mirrored -240 and ends at 240.
constexpr float k_PanelX = 240;

class CrossPromoVidTest : public AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        m_Window = m_Engine.CreateObject("CrossPromo");
        m_Window->SetActive(false); // the parts are wired before its creation hook runs
        m_Window->AddComponent<th::RectTransform>();
        m_Promo = m_Window->AddComponent<CrossPromoVid>();
        // A fixed seed makes the choice of ads and lines the same in every run.
        m_Promo->SetRandomSeed(7);
        th::GameObject* panel = Child(m_Window, "Panel");
        m_Panel = panel->GetComponent<th::RectTransform>();
        m_Panel->AnchoredPosition = {k_PanelX, 20};
        th::GameObject* video = Child(panel, "Video");
        video->AddComponent<th::Image>();
        m_Video = video->AddComponent<th::VideoPlayer>();
        // Makes the player wait for its decoder, so that checks made one frame after a showing do
        // not depend on decoding speed.
        m_Video->WaitForDecoder = true;
        m_Video->IsLooping = true;
        // This button is not handed to Wire. The window has to find it on the video object by
        // itself for taps on the video to work.
        m_VideoButton = video->AddComponent<th::Button>();
        m_Play = ButtonAt(panel, "PlayBtn");
        m_Close = ButtonAt(panel, "CloseBtn");
        m_Line = Child(panel, "Promotext")->AddComponent<th::Text>();
        CrossPromoVidTestAccess::Wire(*m_Promo, m_Play, m_Close, m_Panel, m_Line, m_Video,
                                      {"<b>Bin Bash</b> is here!"},
                                      {Ad("com.velmora.binbash", "promo/BinBash.mp4")});
    }
    th::GameObject* Child(th::GameObject* i_Parent, const char* i_Name) {
        th::GameObject* o = m_Engine.CreateObject(i_Name, i_Parent);
        o->AddComponent<th::RectTransform>();
        return o;
    }
    th::Button* ButtonAt(th::GameObject* i_Parent, const char* i_Name) {
        th::GameObject* o = Child(i_Parent, i_Name);
        o->AddComponent<th::Image>();
        return o->AddComponent<th::Button>();
    }
    AdConfiguration* Ad(const char* i_AndroidId, const char* i_Clip) {
        auto ad = std::make_unique<AdConfiguration>();
        ad->AndroidAppID = i_AndroidId;
        ad->IOSAppID = "6471203518";
        ad->VideoClip = i_Clip;
        // The asset database takes ownership, so the returned pointer stays usable after the local
        // unique pointer is gone.
        return static_cast<AdConfiguration*>(&th::AssetDatabase::Of(m_Engine).Add(std::move(ad)));
    }
    /// Starts the run as launch number i_Launch: the managers, then the window, then the first
    /// frame (in which the game-flow manager loads the level).
    void BootAsLaunch(int i_Launch) {
        // Start-up counts the launch itself, so the stored number is one lower: launch 1 stores 0.
        // It must be stored before the managers wake and read it.
        m_Store.SetInt("GameLaunchCount", i_Launch - 1);
        m_Root->GetGameObject().SetActive(true);
        m_Window->SetActive(true);
        Step();
    }
    bool Shown() const { return m_Window->ActiveSelf(); }
    // Tells only whether the panel is moving, so 1 does not rule out a second tween; the test for
    // repeated show calls compares the system's total instead.
    int SlideTweens() { return th::Tweens::IsTweening(m_Panel) ? 1 : 0; }
    void NextLevel() {
        m_Game->LevelLoaded();
        Step();
    }
    void Win() {
        // Starting the level hides an open window, completing it adds a win if the counters run,
        // and the load in NextLevel is the point where the window may come back.
        m_Game->LevelStarted();
        m_Game->LevelCompleted();
        NextLevel();
    }
    void Lose() {
        m_Game->LevelStarted();
        // The true argument marks the failure as final, the only kind that the failure counter
        // takes.
        m_Game->GameOver(true);
        NextLevel();
    }
    void FinishSlide() {
        // Twenty frames are enough for a whole slide to end.
        for (int i = 0; i < 20; ++i) Step();
    }

    th::GameObject* m_Window = nullptr;
    CrossPromoVid* m_Promo = nullptr;
    th::RectTransform* m_Panel = nullptr;
    th::VideoPlayer* m_Video = nullptr;
    th::Button* m_VideoButton = nullptr;
    th::Button* m_Play = nullptr;
    th::Button* m_Close = nullptr;
    th::Text* m_Line = nullptr;
};

TEST_F(CrossPromoVidTest, OnTheFirstLaunchItStaysOffUntilTheLevelLoadAfterThreeWins) {
    BootAsLaunch(1);
    EXPECT_FALSE(Shown());
    Win();
    Win();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(m_Promo->GameWonCounter(), 2);
    m_Game->LevelStarted();
    m_Game->LevelCompleted();
    EXPECT_FALSE(Shown()); // the third win alone does not show it: the next level load does
    // Called directly instead of through NextLevel, so no frame passes and the panel is still at
    // its starting place of -240 when it is checked.
    m_Game->LevelLoaded();
    EXPECT_TRUE(Shown());
    // Showing the window uses up the wins: the count starts again from 0.
    EXPECT_EQ(m_Promo->GameWonCounter(), 0);
    EXPECT_EQ(SlideTweens(), 1);
    EXPECT_FLOAT_EQ(m_Panel->AnchoredPosition.x, -k_PanelX);
    m_Engine.GetTime().TimeScale = 0; // the slide runs on real time
    FinishSlide();
    EXPECT_FLOAT_EQ(m_Panel->AnchoredPosition.x, k_PanelX);
    EXPECT_EQ(SlideTweens(), 0);
}

TEST_F(CrossPromoVidTest, ShowOnFirstLaunchShowsItFromTheStart) {
    // Set before the boot, because whether the window stays off is decided during it.
    m_Promo->ShowOnFirstLaunch = true;
    BootAsLaunch(1);
    EXPECT_TRUE(Shown());
}

TEST_F(CrossPromoVidTest, OnLaterLaunchesEveryLevelLoadShowsItUntilItIsClosed) {
    BootAsLaunch(2);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(SlideTweens(), 1); // the first frame's level load slid it in
    for (int level = 0; level < 3; ++level) {
        // Starting a level hides the window without closing it, so the next load shows it again.
        // Only the close button ends this.
        m_Game->LevelStarted();
        EXPECT_FALSE(Shown());
        NextLevel();
        EXPECT_TRUE(Shown());
    }
    m_Close->Click();
    EXPECT_FALSE(Shown());
    // Closing switches the window from showing at each load to counting wins and final failures.
    EXPECT_TRUE(m_Promo->StartCounters());
    NextLevel();
    EXPECT_FALSE(Shown());
}

TEST_F(CrossPromoVidTest, AfterClosingThreeFinalFailuresOrThreeWinsBringItBack) {
    struct Case {
        const char* Name;
        std::function<void()> Round;
    };
    const Case cases[] = {{"failures", [this] { Lose(); }}, {"wins", [this] { Win(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both cases share one engine, so only the first one boots. The second begins with the
        // window that the first one brought back and closes it again.
        if (!m_Root->GetGameObject().ActiveSelf()) BootAsLaunch(2);
        if (!Shown()) m_Promo->show();
        m_Close->Click();
        c.Round();
        c.Round();
        EXPECT_FALSE(Shown());
        // Each round ends with a level load, so the third one both completes the count and gives
        // the window its moment to show.
        c.Round();
        EXPECT_TRUE(Shown());
        EXPECT_FALSE(m_Promo->StartCounters());
        // The sum covers both counters, as a return by either route must leave neither with a
        // remainder.
        EXPECT_EQ(m_Promo->GameOverCounter() + m_Promo->GameWonCounter(), 0);
    }
}

TEST_F(CrossPromoVidTest, CountersRunWhileTheWindowIsOffAndOnlyFinalFailuresCount) {
    BootAsLaunch(2);
    m_Close->Click();
    m_Game->LevelFailed(); // a failure with a continue offered is not final
    m_Game->GameOver(true);
    m_Game->LevelCompleted();
    // The window is inactive here, so its listeners must stay connected while it is hidden;
    // otherwise the counts that bring it back would never grow.
    EXPECT_EQ(m_Promo->GameOverCounter(), 1);
    EXPECT_EQ(m_Promo->GameWonCounter(), 1);
}

TEST_F(CrossPromoVidTest, TappingThePlayAreaOrTheVideoOpensThePromotedGamesStorePage) {
    BootAsLaunch(2);
    Step(); // the Facebook client has started
    // Drops what start-up recorded, so the exact lists below hold only what the taps sent.
    ClearRecords();
    m_Play->Click();
    m_VideoButton->Click();
    EXPECT_EQ(m_Urls.Opened(), (Strings{"market://details?id=com.velmora.binbash",
                                        "market://details?id=com.velmora.binbash"}));
    EXPECT_EQ(Names(th::eAnalyticsService::GameAnalytics),
              (Strings{"OpenCrossPromoUrlStore:com.velmora.binbash:None",
                       "OpenCrossPromoUrlStore:com.velmora.binbash:None"}));
    const auto facebook = Of(th::eAnalyticsService::Facebook);
    ASSERT_EQ(facebook.size(), 2u);
    EXPECT_EQ(facebook[0].Name, "OpenCrossPromoUrlStore");
    EXPECT_TRUE(Shown()); // the window stays
}

TEST_F(CrossPromoVidTest, AnEmptyAndroidIdMakesTheTapsDoNothing) {
    CrossPromoVidTestAccess::Wire(*m_Promo, m_Play, m_Close, m_Panel, m_Line, m_Video, {"line"},
                                  {Ad("", "promo/BinBash.mp4")});
    BootAsLaunch(2);
    Step();
    ClearRecords();
    m_Play->Click();
    EXPECT_TRUE(m_Urls.Opened().empty());
    EXPECT_TRUE(Names(th::eAnalyticsService::GameAnalytics).empty());
}

TEST_F(CrossPromoVidTest, ShowDuringTheSlideStartsNoSecondTween) {
    BootAsLaunch(2);
    // Counts the tweens of the whole engine, since a second tween on the same panel would not
    // change IsTweening.
    const std::size_t tweens = th::Tweens::System().ActiveCount();
    Step();
    const float midway = m_Panel->AnchoredPosition.x;
    // Neither call may restart the slide: that would throw the panel back to -240 or leave two
    // tweens moving it.
    m_Promo->show();
    m_Promo->show();
    EXPECT_EQ(th::Tweens::System().ActiveCount(), tweens);
    EXPECT_FLOAT_EQ(m_Panel->AnchoredPosition.x, midway);
    FinishSlide();
    EXPECT_FLOAT_EQ(m_Panel->AnchoredPosition.x, k_PanelX);
}

TEST_F(CrossPromoVidTest, ASlideCutShortByStoppingTheTweensStillEndsTheNextOneInPlace) {
    BootAsLaunch(2);
    Step(); // part of the way in
    // Killing the tween leaves the panel where it stood, between -240 and 240. The next slide must
    // therefore aim at the authored place; taking the current position as its target would leave
    // the panel there for good.
    th::Tweens::KillAll();
    ASSERT_NE(m_Panel->AnchoredPosition.x, k_PanelX);
    NextLevel();
    FinishSlide();
    EXPECT_FLOAT_EQ(m_Panel->AnchoredPosition.x, k_PanelX);
}

TEST_F(CrossPromoVidTest, EachShowingGivesTheLineTheVideoAndTheTapTargets) {
    CrossPromoVidTestAccess::Wire(
        *m_Promo, m_Play, m_Close, m_Panel, m_Line, m_Video, {"<b>one</b>", "two"},
        {Ad("com.velmora.binbash", "promo/BinBash.mp4"), Ad("com.velmora.sudssquad", "promo/SudsSquad.mp4")});
    int stale = 0;
    // Added before the window starts, to show that a showing clears whatever listeners the button
    // already had.
    m_Play->OnClick.AddLambda([&] { ++stale; });
    BootAsLaunch(2);
    std::set<std::string> ads, lines;
    // With two ads and two lines to choose from, 24 showings with the fixed seed are enough for
    // each to appear.
    for (int showing = 0; showing < 24; ++showing) {
        m_Game->LevelStarted();
        NextLevel();
        ASSERT_TRUE(m_Promo->CurrentAd());
        ads.insert(m_Promo->CurrentAd()->AndroidAppID);
        lines.insert(m_Promo->CurrentPromoText());
        EXPECT_EQ(m_Line->GetText(), m_Promo->CurrentPromoText());
        EXPECT_EQ(m_Video->Clip(), m_Promo->CurrentAd()->VideoClip);
        EXPECT_TRUE(m_Video->IsPlaying()) << m_Video->LastError();
    }
    EXPECT_EQ(ads.size(), 2u);
    EXPECT_EQ(lines.size(), 2u);
    m_Play->Click();
    EXPECT_EQ(stale, 0); // listeners added elsewhere were replaced by the store page
    // One tap opens one page even after more than 24 showings, so each showing replaces the tap
    // listener and does not add another.
    EXPECT_EQ(m_Urls.Opened().size(), 1u);
}

TEST_F(CrossPromoVidTest, AWindowThatIsGoneHearsNoMoreLevelEventsOrTaps) {
    th::Button* outside = ButtonAt(m_Engine.CreateObject("Elsewhere"), "Play"); // outlives the window
    CrossPromoVidTestAccess::Wire(*m_Promo, outside, m_Close, m_Panel, m_Line, m_Video, {"line"},
                                  {Ad("com.velmora.binbash", "promo/BinBash.mp4")});
    BootAsLaunch(2);
    // The following step carries out the destruction, so the events below come after the window is
    // really gone.
    m_Engine.Destroy(m_Window);
    Step();
    // Each would reach the destroyed window if it were still listening (the sanitizer build sees it).
    m_Game->LevelStarted();
    m_Game->LevelCompleted();
    m_Game->LevelLoaded();
    // This button is not a child of the window, so it survives and can still be tapped. The window
    // has to take its listener off when it is destroyed.
    outside->Click();
    Step();
    EXPECT_TRUE(m_Urls.Opened().empty());
}

} // namespace
} // namespace test
} // namespace VelmoraSDKSlim
