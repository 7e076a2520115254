// Interstitial pacing at level ends: every Nth completed or failed level, an owed ad while the
// cool-down runs or nothing is loaded, and the time-based mode. Over an adapter that shows at once.
#include "kit/ads/InterstitialHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kit/ads/AdsTestScene.h"
#include "tests/kit/ads/FakeMediation.h"

namespace {

using Type = VelmoraSDKSlim::InterstitialHandler::InterstitialType;
using th::test::AdsTestScene;
using th::test::FakeMediation;

// The constructor leaves the ads manager started over the fake adapter, so a test only sets remote
// values and then ends levels. The adapter shows inside the call, which lets a test read the
// outcome straight after each attempt with no frame in between.
class InterstitialPacingTest : public ::testing::Test {
protected:
    InterstitialPacingTest() : m_Scene(th::test::WithFakeAdapter<th::test::AdsTestOptions>(m_Adapter)) {
        m_Scene.EnableAllAds();
        m_Scene.Frame(); // the time-out of 0 starts the adapter, which is ready at once
    }
    VelmoraSDKSlim::InterstitialHandler& Handler() { return m_Scene.Ads->InterstitialHandler; }
    /// Ends a level of the kind given ('C' completed, 'F' failed); returns whether an ad showed.
    bool LevelEnd(char i_Kind) {
        // The show count is compared before and after instead of against a fixed total, so the
        // result covers this attempt alone. This works because FakeMediation raises the count
        // inside ShowInterstitial.
        const int before = m_Adapter->InterstitialShows;
        // The level is stored before the attempt because the minimum-level rule reads it. The
        // first end in a test therefore counts as level 1.
        m_Scene.Storage->SetCurrentLevel(++m_Level);
        Handler().TryShowInterstitial(i_Kind == 'C' ? Type::LevelCompleted : Type::LevelFailed);
        return m_Adapter->InterstitialShows > before;
    }
    /// The level ends of the sequence (1-based) that showed an ad.
    std::vector<int> ShowsOver(const std::string& i_Kinds) {
        std::vector<int> shown;
        // Positions restart at 1 for each call, while m_Level and the handler's counters carry on
        // from earlier level ends in the same test.
        for (std::size_t i = 0; i < i_Kinds.size(); ++i)
            if (LevelEnd(i_Kinds[i])) shown.push_back(static_cast<int>(i) + 1);
        return shown;
    }

    // Declared before m_Scene on purpose: members are initialised in order, so the null is written
    // before the scene can store the adapter through the reference it was given.
    FakeMediation* m_Adapter = nullptr;
    AdsTestScene m_Scene;
    int m_Level = 0;
};

TEST_F(InterstitialPacingTest, CounterOfTwoShowsAtEverySecondCompletedLevelAndNeverForFailedOnes) {
    // A remote value of 2 shows on the second end of its kind (2 -> 1 -> 0), while 0 turns that
    // kind off.
    m_Scene.Config().InterstitialLevelCompleteCounter.SetValue(2);
    m_Scene.Config().InterstitialLevelFailedCounter.SetValue(0);
    // Completed levels are the 1st, 3rd, 4th, 6th, 7th and 9th ends: their 2nd, 4th and 6th show.
    EXPECT_EQ(ShowsOver("CFCCFCCFC"), (std::vector<int>{3, 6, 9}));
    EXPECT_FALSE(Handler().IsInterstitialPendingToShow());
}

TEST_F(InterstitialPacingTest, CounterOfOneShowsAtEveryLevelEndOfThatKind) {
    m_Scene.Config().InterstitialLevelFailedCounter.SetValue(1);
    // The completed level at position 3 shows nothing: the counter of 1 belongs to failed levels
    // only.
    EXPECT_EQ(ShowsOver("FFCF"), (std::vector<int>{1, 2, 4}));
}

TEST_F(InterstitialPacingTest, AnAdOwedForWantOfALoadShowsAtTheNextLevelEndOfEitherKindAndCountsNothing) {
    m_Scene.Config().InterstitialLevelCompleteCounter.SetValue(2);
    m_Adapter->InterstitialReady = false;
    // The counter runs 2 -> 1 -> 0 and the second end earns an ad, but with nothing loaded it
    // becomes owed instead of shown.
    EXPECT_EQ(ShowsOver("CC"), std::vector<int>{});
    EXPECT_TRUE(Handler().IsInterstitialPendingToShow());
    EXPECT_EQ(Handler().InterstitialLevelCompleteCounter(), 0) << "stays at 0 while owed";
    EXPECT_FALSE(LevelEnd('F')) << "still nothing loaded: the ad stays owed";
    m_Adapter->InterstitialReady = true;
    EXPECT_TRUE(LevelEnd('F')) << "the owed ad, at a failed level";
    EXPECT_FALSE(Handler().IsInterstitialPendingToShow());
    // The next completed level only reloads the counter: N + 1 = 3 ends pass before the next ad.
    EXPECT_EQ(ShowsOver("CCCC"), std::vector<int>{3});
}

// An ad held back by the cool-down reloads its counter at once, unlike one held back for want of a
// load, whose counter waits at 0.
TEST_F(InterstitialPacingTest, AnAdOwedForTheCoolDownShowsOnceItIsOverAndTheCounterRestarts) {
    m_Scene.Config().InterstitialLevelCompleteCounter.SetValue(1);
    m_Scene.Config().InterstitialCoolDown.SetValue(30);
    EXPECT_TRUE(LevelEnd('C'));
    EXPECT_EQ(m_Scene.Storage->InterstitialCoolDownCounter, 30) << "restarted by the interstitial shown";
    EXPECT_FALSE(LevelEnd('C'));
    EXPECT_TRUE(Handler().IsInterstitialPendingToShow());
    EXPECT_EQ(Handler().InterstitialLevelCompleteCounter(), 1) << "reloaded from the remote value";
    // About 20 of the 30 seconds are still left after this, so the owed ad has to wait longer.
    m_Scene.RunFor(10, 0.25f);
    EXPECT_FALSE(LevelEnd('C')) << "cool-down still running";
    m_Scene.RunFor(30, 0.25f);
    // A fatal check, because the show expected below means nothing unless the cool-down has really
    // reached 0.
    ASSERT_EQ(m_Scene.Storage->InterstitialCoolDownCounter, 0);
    EXPECT_TRUE(LevelEnd('C')) << "the owed ad";
    EXPECT_FALSE(Handler().IsInterstitialPendingToShow());
}

TEST_F(InterstitialPacingTest, TimeBasedModeShowsOnceTheCoolDownHasRunOutAndOwesNothing) {
    m_Scene.Config().InterstitialCoolDown.SetValue(30);
    m_Scene.Config().RewardVideoCoolDown.SetValue(45);
    // Goes to the handler directly instead of through LevelEnd, so neither the stored level nor a
    // level-end type takes part.
    auto timeBased = [&] {
        const int before = m_Adapter->InterstitialShows;
        Handler().TryShowInterstitial(Type::TimeBased);
        return m_Adapter->InterstitialShows > before;
    };
    // The first attempt shows because no cool-down is running yet, and it starts the 30 seconds
    // itself.
    EXPECT_TRUE(timeBased());
    m_Scene.RunFor(10, 0.25f);
    EXPECT_FALSE(timeBased());
    // A refused time-based attempt is simply dropped, where a level end would have left an ad
    // owed.
    EXPECT_FALSE(Handler().IsInterstitialPendingToShow());
    EXPECT_EQ(Handler().InterstitialLevelCompleteCounter(), 0) << "no counter was touched";
    m_Scene.RunFor(30, 0.25f);
    EXPECT_TRUE(timeBased()) << "the first level end after the 30 s were counted down";

    // A rewarded video that paid out restarts the cool-down with its own length.
    m_Scene.RunFor(20, 0.25f);
    // The show above restarted the 30 seconds, so about 10 remain here. The fake only keeps the
    // reward's holder, which is why the test has to close it by hand.
    m_Scene.Ads->ShowRewardVideo(nullptr, "None", nullptr, nullptr, nullptr);
    m_Adapter->Reward_->OnClosed(true);
    // The 45 replaces what was left of the running cool-down; it is not added to it.
    EXPECT_EQ(m_Scene.Storage->InterstitialCoolDownCounter, 45);
}

TEST_F(InterstitialPacingTest, BelowTheMinimumLevelNothingCountsAndNothingIsOwed) {
    m_Scene.Config().InterstitialLevelCompleteCounter.SetValue(1);
    m_Scene.Config().InterstitialMinLevel.SetValue(5);
    EXPECT_EQ(ShowsOver("CCCC"), std::vector<int>{}) << "levels 1 to 4";
    // With a counter of 1, a single counted end would have left something to show or owe, so this
    // proves the four ends were passed over.
    EXPECT_FALSE(Handler().IsInterstitialPendingToShow());
    // The minimum is inclusive: level 5 passes a minimum of 5, and its end takes the counter from
    // 1 to 0.
    EXPECT_TRUE(LevelEnd('C')) << "level 5";
}

TEST_F(InterstitialPacingTest, SwitchedOffRemotelyNothingCounts) {
    m_Scene.Config().InterstitialLevelCompleteCounter.SetValue(1);
    m_Scene.Config().IsInterstitialEnabled.SetValue(false);
    EXPECT_EQ(ShowsOver("CC"), std::vector<int>{});
    m_Scene.Config().IsInterstitialEnabled.SetValue(true);
    // Switching back on needs no restart: the very next completed level shows.
    EXPECT_TRUE(LevelEnd('C'));
}

TEST_F(InterstitialPacingTest, ANewRemoteCounterTakesEffectOnlyOnceTheRunningOneIsReset) {
    m_Scene.Config().InterstitialLevelCompleteCounter.SetValue(3);
    EXPECT_FALSE(LevelEnd('C')); // 3 -> 2
    m_Scene.Config().InterstitialLevelCompleteCounter.SetValue(1);
    // Positions are those of this call, so the first ad comes at the third completed level
    // overall, just as the old value of 3 required.
    EXPECT_EQ(ShowsOver("CCCC"), (std::vector<int>{2, 3, 4})) << "2 -> 1 -> 0 shows, then every one";
}

TEST_F(InterstitialPacingTest, TheTimeBasedTypeHasNoCounter) {
    m_Scene.Config().InterstitialLevelCompleteCounter.SetValue(4);
    m_Scene.Config().InterstitialLevelFailedCounter.SetValue(4);
    EXPECT_FALSE(Handler().IsInterstitialRemoteCounterPositive(Type::TimeBased));
    EXPECT_EQ(Handler().GetInterstitialCounter(Type::TimeBased), 0);
    // The setter and the decrease must both ignore this type. Had the 9 leaked into a level
    // counter, one of the reads below would give 9 or 8 instead of 4.
    Handler().SetInterstitialCounter(Type::TimeBased, 9);
    Handler().DecreaseInterstitialCounter(Type::TimeBased);
    EXPECT_EQ(Handler().GetInterstitialCounter(Type::LevelCompleted), 4);
    EXPECT_EQ(Handler().GetInterstitialCounter(Type::LevelFailed), 4);
    // A value outside the named types must fall through without showing anything.
    Handler().TryShowInterstitial(static_cast<Type>(7));
    EXPECT_EQ(m_Adapter->InterstitialShows, 0);
}

} // namespace
