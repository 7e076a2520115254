// The rate-us popup as the level events and the player's taps drive it.
#include "kit/engagement/RateUsPopUp.h"

#include "kit/engagement/FeedbackPopupOpenBasicLogic.h"
#include "kit/engagement/RateUsSprites.h"
#include "platform/tween/TweenSystem.h"
#include "tests/kit/analytics/AnalyticsFixture.h"

namespace VelmoraSDKSlim::test {
namespace {

class RateUsPopUpTest : public AnalyticsFixture {
protected:
    bool IsOpen() { return m_Popup->GetGameObject().ActiveSelf(); }
    // Completes the level whose reported number is i_Level (the storage counts from 0).
    void Complete(int i_Level) {
        m_Storage->SetCurrentLevel(i_Level - 1);
        m_Game->LevelCompleted();
    }
    Strings Lit() {
        Strings out;
        // Compares each star with the schema's lit sprite; any other sprite counts as off. The
        // result runs in the order of the Stars list.
        for (auto& s : m_Popup->Stars)
            out.push_back(s->Sprite == m_Popup->SelectedSchema->StarOn ? "on" : "off");
        return out;
    }
    Strings RateUsReports() {
        Strings out;
        for (const auto& r : Of(th::eAnalyticsService::AppMetrica))
            if (r.Name == "rate_us")
                out.push_back(th::AnalyticsParams{{"v", *r.Params.Find("rate_result")}}.ToJson());
        return out;
    }
};

TEST_F(RateUsPopUpTest, AListedLevelPromptsOnceAndIsBlackListed) {
    Boot();
    Complete(15);
    EXPECT_TRUE(IsOpen());
    EXPECT_TRUE(m_Popup->IsShownRateUs());
    EXPECT_EQ(m_Store.GetString("RateUsLevelsBlackList"), "_15_");
    m_Popup->ButtonLater->Click();
    EXPECT_FALSE(IsOpen());
    Complete(15); // a replay
    EXPECT_FALSE(IsOpen());
    Complete(5); // not listed, and "_5_" is not found inside "_15_"
    EXPECT_FALSE(IsOpen());
    // Changed while the game runs and used at once, so the list is read at each attempt.
    // Completing level 5 above while it was unlisted did not black-list it, or this attempt would
    // be refused.
    m_Settings->RateUs.RateUsLevels = {5};
    EXPECT_TRUE(m_Popup->TryShowRateUsOnSpecificLevel(5, ePopupMode::LevelComplete));
    // Each entry brings its own two underscores, so adding "_5_" after "_15_" leaves a double one
    // between them.
    EXPECT_EQ(m_Store.GetString("RateUsLevelsBlackList"), "_15__5_");
}

TEST_F(RateUsPopUpTest, TheLevelLoadTriggerPromptsOnLoadingOnly) {
    m_Settings->RateUs.RateUsPopupMode = ePopupMode::LevelLoad;
    Boot();
    Complete(6);
    EXPECT_FALSE(IsOpen());
    // Stored 5 is reported level 6, the same level as above: the completion that did not prompt
    // has not used it up.
    m_Storage->SetCurrentLevel(5);
    m_Game->LevelLoaded();
    EXPECT_TRUE(IsOpen());
}

TEST_F(RateUsPopUpTest, ALevelFailureNeverPrompts) {
    Boot();
    // Again level 6, which prompts on completion in other tests, so it is the failure alone that
    // keeps the popup closed.
    m_Storage->SetCurrentLevel(5);
    m_Game->LevelStarted();
    m_Game->GameOver(true);
    EXPECT_FALSE(IsOpen());
    // A failure does not black-list the level either, so completing it later can still prompt.
    EXPECT_EQ(m_Store.GetString("RateUsLevelsBlackList"), "");
}

TEST_F(RateUsPopUpTest, LaterComesBackAtTheNextListedLevelButNoStopsForGood) {
    Boot();
    Complete(6);
    m_Popup->ButtonLater->Click();
    EXPECT_TRUE(m_Popup->IsAllowedToShow());
    Complete(15);
    EXPECT_TRUE(IsOpen());
    m_Popup->ButtonNo->Click();
    // The answer is stored, so it outlasts the session. The default of -1 tells a stored 0 from a
    // missing key.
    EXPECT_EQ(m_Store.GetInt("IsAllowedToShow", -1), 0);
    // Level 25 has not prompted before, so it is the stored refusal and not the black list that
    // keeps the popup closed.
    Complete(25);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(RateUsReports(), (Strings{R"({"v":"Later"})", R"({"v":"No"})"}));
}

TEST_F(RateUsPopUpTest, TheThirdStarReportsThreeAndOpensNoStore) {
    Boot();
    Complete(6);
    EXPECT_EQ(Lit(), Strings(5, "on")); // StarsOnByDefault
    // Index 2 is the third star: it lights itself and those before it, and turns off the two after
    // it that were lit by default.
    m_Popup->StarsButtons[2]->Click();
    EXPECT_EQ(Lit(), (Strings{"on", "on", "on", "off", "off"}));
    EXPECT_EQ(m_Popup->NumberOfStars(), 3);
    EXPECT_FALSE(m_Popup->IsFiveStars());
    m_Popup->ButtonYes->Click();
    EXPECT_FALSE(IsOpen());
    // Yes ends the prompts for good with any number of stars; only the visit to the store depends
    // on having five.
    EXPECT_FALSE(m_Popup->IsAllowedToShow());
    EXPECT_EQ(RateUsReports(), Strings{R"({"v":3})"});
    EXPECT_TRUE(m_Urls.Opened().empty());
}

TEST_F(RateUsPopUpTest, TheFifthStarAndYesOpenTheStorePage) {
    Boot();
    Complete(6);
    m_Popup->StarsButtons[1]->Click();
    // The last tap decides: the rating goes from 2 to 5, and only 5 is reported, when Yes is
    // tapped.
    m_Popup->StarsButtons[4]->Click();
    m_Popup->ButtonYes->Click();
    EXPECT_EQ(RateUsReports(), Strings{R"({"v":5})"});
    EXPECT_EQ(m_Urls.Opened(), Strings{"market://details?id=com.velmora.tidyhand"});
    const auto ga = Names(th::eAnalyticsService::GameAnalytics);
    EXPECT_EQ(ga.back(), "OpenStoreURL:com.velmora.tidyhand:None");
}

TEST_F(RateUsPopUpTest, AnEmptyStoreIdOpensAndReportsNothing) {
    m_Settings->General.GooglePlayId = "";
    Boot();
    Complete(6);
    ClearRecords();
    m_Popup->ButtonYes->Click();
    EXPECT_TRUE(m_Urls.Opened().empty());
    // The answer itself is still reported; only the store page and its event are left out.
    EXPECT_EQ(Names(th::eAnalyticsService::GameAnalytics), Strings{"RateUs:Yes:None"});
}

TEST_F(RateUsPopUpTest, WithStarsOffByDefaultYesWaitsForAStar) {
    // Must be set before the popup opens, when the stars and the Yes button get their first state.
    m_Popup->StarsOnByDefault = false;
    Boot();
    Complete(6);
    EXPECT_EQ(Lit(), Strings(5, "off"));
    EXPECT_FALSE(m_Popup->ButtonYes->IsInteractable());
    // A tap on a button that is not interactable has no effect, so no rating of zero can be sent.
    m_Popup->ButtonYes->Click();
    EXPECT_TRUE(IsOpen());
    m_Popup->StarsButtons[0]->Click();
    EXPECT_TRUE(m_Popup->ButtonYes->IsInteractable());
    m_Popup->ButtonYes->Click();
    EXPECT_EQ(RateUsReports(), Strings{R"({"v":1})"});
}

TEST_F(RateUsPopUpTest, RemoteSwitchOffMeansNoPromptAtAnyLevel) {
    Boot(); // after the first run's flush of stored parameters
    // Written straight to the store after start-up, so the switch has to be read when a level asks
    // for the popup, not kept from the boot.
    m_Store.SetInt("IsRateUsEnabled", 0);
    for (int level : {6, 15, 25}) Complete(level);
    EXPECT_FALSE(IsOpen());
    m_Popup->SetIsRateUsEnabled(true);
    // The setter writes to the same key, so the change is stored and not just held in the popup.
    EXPECT_EQ(m_Store.GetInt("IsRateUsEnabled", -1), 1);
}

TEST_F(RateUsPopUpTest, ClosingRemovesTheTapListeners) {
    Boot();
    Complete(6);
    m_Popup->ButtonLater->Click();
    // Opening adds the listeners and closing removes them all; if they stayed, each reopening
    // would add another and one tap would be handled several times.
    EXPECT_EQ(m_Popup->ButtonYes->OnClick.Count(), 0u);
    EXPECT_EQ(m_Popup->StarsButtons[0]->OnClick.Count(), 0u);
    m_Popup->StarsButtons[0]->Click(); // inactive: nothing happens
    EXPECT_EQ(RateUsReports(), Strings{R"({"v":"Later"})"});
}

TEST_F(RateUsPopUpTest, WithoutACanvasTheLevelIsStillBlackListed) {
    m_Popup->CanvasRoot = nullptr;
    Boot();
    // True means that the level passed the rules and was used up, not that the player saw a popup.
    EXPECT_TRUE(m_Popup->TryShowRateUsOnSpecificLevel(6, ePopupMode::LevelComplete));
    EXPECT_EQ(m_Store.GetString("RateUsLevelsBlackList"), "_6_");
}

TEST_F(RateUsPopUpTest, TheRaysKeepPulsingThroughALevelReset) {
    th::GameObject* rays = m_Engine.CreateObject("Rays", &m_Popup->GetGameObject());
    rays->AddComponent<th::RectTransform>();
    // The rays are optional: only this test assigns them, before the popup opens and starts their
    // pulse.
    m_Popup->Rays = rays->AddComponent<th::Image>();
    Boot();
    Complete(6);
    auto& tweens = m_Engine.GetOrAddSystem<th::TweenSystem>();
    EXPECT_TRUE(tweens.IsTweening(GameManagerV1::TweenIDsBase::RateUsRays));
    m_Game->ResetLevel();
    // A level reset must not leave the open popup without its pulse. The tween is looked up by its
    // id, so that id has to stay the same.
    EXPECT_TRUE(tweens.IsTweening(GameManagerV1::TweenIDsBase::RateUsRays));
    m_Popup->ButtonLater->Click();
    // Closing is what ends the pulse, so no endless tween is left running on a hidden popup.
    EXPECT_FALSE(tweens.IsTweening(GameManagerV1::TweenIDsBase::RateUsRays));
}

TEST_F(RateUsPopUpTest, TheFeedbackRuleOpensOncePerListedLevel) {
    Boot();
    FeedbackPopupOpenBasicLogic rule;
    rule.OpenOnLevels = {3};
    m_Storage->SetCurrentLevel(2);
    EXPECT_FALSE(rule.ShouldOpen());
    // The rule compares the stored level as it is, so a listed 3 opens at stored 3. Complete, by
    // contrast, turns a reported 3 into a stored 2.
    m_Storage->SetCurrentLevel(3);
    EXPECT_TRUE(rule.ShouldOpen());
    // A true answer uses the level up, so asking is not free of effects: call it only when the
    // popup will really open.
    EXPECT_FALSE(rule.ShouldOpen());
}

// Alpha of the pixel at (x, y).
int AlphaAt(const th::Image2D& i_Image, int i_X, int i_Y) {
    // Four bytes per pixel with alpha last: in an image 64 wide, (32, 24) is pixel 24 * 64 + 32 =
    // 1568, and its alpha is byte 6275.
    return i_Image.Pixels[(static_cast<std::size_t>(i_Y) * i_Image.Width + i_X) * 4 + 3];
}

TEST(RateUsSprites, ARoundedRectIsOpaqueAlongItsSidesAndClearPastItsCorners) {
    struct Case {
        int Radius, CornerAlpha;
    } cases[] = {{0, 255}, {16, 0}};
    // Radius 0 is the plain rectangle with opaque corners; 16 cuts them off. With 16, the straight
    // part of the top runs from x 16 to 48 and that of the left side from y 16 to 32, so the
    // middles at 32 and 24 stay opaque.
    for (const Case& k : cases) {
        const auto rect = RateUsSprites::RoundedRect({1, 1, 1, 1}, 64, 48, k.Radius);
        EXPECT_EQ(AlphaAt(*rect, 32, 24), 255) << k.Radius;
        EXPECT_EQ(AlphaAt(*rect, 32, 0), 255) << "top side, radius " << k.Radius;
        EXPECT_EQ(AlphaAt(*rect, 0, 24), 255) << "left side, radius " << k.Radius;
        EXPECT_EQ(AlphaAt(*rect, 0, 0), k.CornerAlpha) << k.Radius;
        // The last pixel of the 64 by 48 image, to check the corner opposite (0, 0) too.
        EXPECT_EQ(AlphaAt(*rect, 63, 47), k.CornerAlpha) << k.Radius;
    }
}

} // namespace
} // namespace VelmoraSDKSlim::test
