// The kit's level state machine with a stand-in game manager that adds nothing, driven frame by
// frame over an in-memory preference store. Preference writes, analytics reports and raised events
// go into one journal, so each transition's order shows.
#include "kit/gameflow/GameManagerBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/core/Managers.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "platform/core/Engine.h"
#include "platform/device/IPreferenceStore.h"
#include "platform/tween/TweenSystem.h"
#include "tests/support/GameFlowEventLog.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManagersRoot.h"
#include "tests/support/RecordingFlowAnalytics.h"
#include "tests/support/StandInStorageManager.h"

// The kit's manager names the game's class; here it adds nothing.
class GameManager : public VelmoraSDKSlim::GameManagerV1::GameManagerBase {};

namespace {
using namespace VelmoraSDKSlim;
using namespace VelmoraSDKSlim::GameManagerV1;
using Lines = std::vector<std::string>;

// Drives the game manager through its transitions and compares both its state and the journal
// lines that each call produced. SetUp creates the managers and wires them to the root, but they
// do not wake until Boot, so a test can alter the store, the time scale or the wiring in between.
// Journal hands over the lines gathered so far and starts afresh, which is why tests call it and
// drop the result before the step they examine.
class GameManagerBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Remote = m_Flow.Add<RemoteSettingsManager>("RemoteSettings");
        m_Analytics = m_Flow.Add<th::test::RecordingFlowAnalytics>("Analytics");
        // Analytics writes to the same journal as the store and the events; with separate logs the
        // order between a count, its report and its event would be lost.
        m_Analytics->Journal = &m_Flow.Journal;
        m_Game = m_Flow.Add<GameManager>("GameManager");
        m_Root->RemoteSettings = m_Remote;
        m_Root->Analytics = m_Analytics;
        m_Root->GameManager = m_Game;
    }
    void Boot() { m_Flow.Boot(); }
    /// What happened since the last call.
    Lines Journal() { return m_Flow.Journal.Take(); }

    th::Engine m_Engine;
    // Declaration order matters from here on: the root is built on the engine, the event log on
    // the root's journal, and the references below point into the root.
    th::test::ManagersRoot<StorageManager> m_Flow{m_Engine};
    th::test::GameFlowEventLog m_Events{m_Flow.Journal};
    th::IPreferenceStore& m_Store = m_Flow.Store;
    Managers* m_Root = m_Flow.Root;
    StorageManager* m_Storage = m_Flow.Storage;
    RemoteSettingsManager* m_Remote = nullptr;
    th::test::RecordingFlowAnalytics* m_Analytics = nullptr;
    GameManager* m_Game = nullptr;
};

TEST_F(GameManagerBaseTest, CreationResetsTheSessionAndTheFirstFrameLoadsTheLevel) {
    // Time scale, session attempts and a running tween are all set to values that creation must
    // undo; with fresh defaults the checks below would pass even if nothing were reset.
    m_Engine.GetTime().TimeScale = 0.25f;
    m_Storage->SetGameOverSessionAttempts(2);
    auto& tweens = m_Engine.GetOrAddSystem<th::TweenSystem>();
    float value = 0;
    tweens.To(&value, 1.f, 5.f);
    Journal();
    Boot();
    EXPECT_EQ(m_Engine.GetTime().TargetFrameRate, 60);
    EXPECT_EQ(m_Engine.GetTime().TimeScale, 1.f);
    EXPECT_EQ(m_Storage->GameOverSessionAttempts(), 0);
    EXPECT_EQ(m_Storage->GameWonSessionAttempts(), 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    EXPECT_EQ(m_Game->GameState, eGameState::Idle);
    EXPECT_EQ(GameManager::Instance(), m_Game);
    // Storage counts the launch first; the first frame reports the load, then raises it.
    const Lines boot = Journal();
    // The check guards the iterator arithmetic below, which needs at least two lines. Lines
    // between the first and the last two are left open.
    ASSERT_GE(boot.size(), 3u);
    EXPECT_EQ(boot.front(), "store GameLaunchCount=1");
    EXPECT_EQ(Lines(boot.end() - 2, boot.end()), (Lines{"report LevelLoaded", "event OnLevelLoaded"}));
}

TEST_F(GameManagerBaseTest, ARootWithoutAnalyticsIsASetUpFault) {
    // Boot runs with analytics in place, so the faults below come from the transition calls and
    // not from creation.
    Boot();
    m_Root->Analytics = nullptr;
    EXPECT_THROW(m_Game->LevelStarted(), std::logic_error);
    EXPECT_THROW(m_Game->LevelCompleted(), std::logic_error);
}

TEST_F(GameManagerBaseTest, FailingWithOneContinueOffersItThenEndsTheGame) {
    Boot();
    m_Game->SetMaxContinueAmount(1);
    // The fallback of -1 is returned when the key is missing, so reading 1 proves that the setter
    // wrote to the store.
    EXPECT_EQ(m_Store.GetInt("MaxContinueAmount", -1), 1);
    m_Game->LevelStarted();
    Journal();

    // The maximum is 1 and 0 continues are used, so one can still be offered and the game waits in
    // GamePreOver.
    m_Game->GameOver(false);
    EXPECT_EQ(m_Game->GameState, eGameState::GamePreOver);
    EXPECT_EQ(Journal(), Lines{"event OnLevelFailed"}); // the offer: nothing counted or reported
    EXPECT_EQ(m_Storage->GameOverSessionAttempts(), 0);

    // Accepting the offer is what uses it up: the count goes from 0 to 1 here, not when the offer
    // was made.
    m_Game->LevelContinue();
    EXPECT_EQ(m_Game->GameState, eGameState::Playing);
    EXPECT_EQ(m_Game->CurrContinueAmount, 1);
    EXPECT_EQ(Journal(), (Lines{"report LevelContinued", "event OnLevelContinue"}));

    // Now 1 of 1 is used, so the same unforced call ends the game.
    m_Game->GameOver(false);
    EXPECT_EQ(m_Game->GameState, eGameState::GameOver);
    // Counted, then reported, then raised.
    EXPECT_EQ(Journal(), (Lines{"store CurrentLevelAttempts=1", "store TotalAttempts=1", "report LevelFailed",
                                "event OnLevelFailedNoContinue"}));
    EXPECT_EQ(m_Storage->GameOverSessionAttempts(), 1);
    EXPECT_EQ(m_Storage->CurrentLevelAttempts(), 1);
    EXPECT_EQ(m_Storage->TotalAttempts(), 1);
}

TEST_F(GameManagerBaseTest, StartingTheLevelAfterAContinueResetsTheContinuesUsed) {
    Boot();
    m_Game->SetMaxContinueAmount(1);
    m_Game->LevelStarted();
    m_Game->GameOver(false);
    m_Game->LevelContinue();
    ASSERT_EQ(m_Game->CurrContinueAmount, 1);
    Journal();

    // The count falls from 1 to 0, while the maximum stays at 1, so the next failure has a
    // continue to offer again.
    m_Game->LevelStarted();
    EXPECT_EQ(m_Game->GameState, eGameState::Playing);
    EXPECT_EQ(m_Game->CurrContinueAmount, 0);
    EXPECT_EQ(Journal(), (Lines{"report LevelStarted", "event OnLevelStarted"}));
    m_Game->GameOver(false); // the one continue is offered again
    EXPECT_EQ(m_Game->GameState, eGameState::GamePreOver);
}

TEST_F(GameManagerBaseTest, ForcedOrExhaustedGameOverSkipsTheOffer) {
    Boot();
    struct Case {
        int Max;
        bool Forced;
        eGameState Expected;
    };
    // A maximum of 0 leaves nothing to offer, a forced end ignores the 3 that are left, and the
    // last case shows that the same 3 lead to an offer when the end is not forced.
    for (Case c : {Case{0, false, eGameState::GameOver}, Case{3, true, eGameState::GameOver},
                   Case{3, false, eGameState::GamePreOver}}) {
        m_Store.SetInt("MaxContinueAmount", c.Max); // the remote value lives in the store
        // Starting the level brings the state back to Playing after the previous case and sets the
        // continues used to 0.
        m_Game->LevelStarted();
        m_Game->GameOver(c.Forced);
        EXPECT_EQ(m_Game->GameState, c.Expected) << c.Max << " " << c.Forced;
    }
}

TEST_F(GameManagerBaseTest, PauseAndUnpauseMoveOnlyFromTheirStateButAlwaysRaise) {
    Boot();
    Journal();
    struct Case {
        eGameState From;
        bool Pause;
        eGameState To;
        const char* Event;
    };
    // The first and last cases call from a state that the method does not move: Idle stays Idle
    // and GameOver stays GameOver, yet listeners still hear the event.
    for (Case c : {Case{eGameState::Idle, true, eGameState::Idle, "OnGamePause"},
                   Case{eGameState::Playing, true, eGameState::Paused, "OnGamePause"},
                   Case{eGameState::Paused, false, eGameState::Playing, "OnGameUnPause"},
                   Case{eGameState::GameOver, false, eGameState::GameOver, "OnGameUnPause"}}) {
        m_Game->GameState = c.From;
        // A scale of 0.5 is neither stopped nor normal speed, so a pause that wrote 0 or an
        // unpause that wrote 1 would show.
        m_Engine.GetTime().TimeScale = 0.5f;
        c.Pause ? m_Game->PauseGame() : m_Game->UnPauseGame();
        EXPECT_EQ(m_Game->GameState, c.To);
        EXPECT_EQ(Journal(), Lines{std::string("event ") + c.Event});
        EXPECT_EQ(m_Engine.GetTime().TimeScale, 0.5f);
    }
}

TEST_F(GameManagerBaseTest, ResetsKeepExcludedTweensRestoreTimeAndReload) {
    Boot();
    auto& tweens = m_Engine.GetOrAddSystem<th::TweenSystem>();
    float a = 0, b = 0, c = 0;
    // The three tweens differ in their id: one that resets spare, one ordinary id and none at all.
    // The last two must go.
    tweens.To(&a, 1.f, 5.f).SetId(TweenIDsBase::RateUsRays);
    tweens.To(&b, 1.f, 5.f).SetId(7);
    tweens.To(&c, 1.f, 5.f);
    // One step moves b part of the way, so a killed tween stays at this value while a completed
    // one would jump to 1.
    m_Engine.Step(1.f / 60);
    const float b_before = b;
    // Both resets follow the same path and differ in the event they raise. In the second round
    // just the spared tween is left, and it must survive again.
    for (bool game : {true, false}) {
        Journal();
        m_Game->LevelStarted();
        // The continue count and the stopped time scale are set after LevelStarted, since starting
        // would itself clear the count.
        m_Game->CurrContinueAmount = 2;
        m_Engine.GetTime().TimeScale = 0;
        game ? m_Game->ResetGame() : m_Game->ResetLevel();
        EXPECT_EQ(m_Game->GameState, eGameState::Idle);
        EXPECT_EQ(m_Game->CurrContinueAmount, 0);
        EXPECT_EQ(m_Engine.GetTime().TimeScale, 1.f);
        // The first two lines come from LevelStarted above. The reset then raises its own event
        // before the level is loaded again, so listeners can clean up before they hear of the
        // load.
        EXPECT_EQ(Journal(), (Lines{"report LevelStarted", "event OnLevelStarted",
                                    game ? "event OnGameReset" : "event OnLevelReset", "report LevelLoaded",
                                    "event OnLevelLoaded"}));
    }
    EXPECT_TRUE(tweens.IsTweening(TweenIDsBase::RateUsRays));
    EXPECT_FALSE(tweens.IsTweening(7));
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    m_Engine.Step(1.f / 60);
    EXPECT_EQ(b, b_before); // killed, not completed
    EXPECT_GT(a, 0.f);
}

TEST_F(GameManagerBaseTest, CompletionCountsTheWinAndTheRootReachesTheManager) {
    Boot();
    Journal();
    // The call goes through the root, which shows that the root passes it on to the manager it was
    // wired to.
    m_Root->SimulateLevelCompleted();
    EXPECT_EQ(m_Game->GameState, eGameState::Finished); // the kit does not move on by itself
    // Counted, then reported, then raised.
    EXPECT_EQ(Journal(), (Lines{"store TotalGameWins=1", "report LevelCompleted", "event OnLevelCompleted"}));
    EXPECT_EQ(m_Storage->GameWonSessionAttempts(), 1);
    EXPECT_EQ(m_Storage->TotalGameWins(), 1);
    EXPECT_FALSE(m_Storage->IsFirstAttempt());
    // Failing from Finished goes straight to GameOver, with no offer in between.
    m_Root->SimulateLevelFailed();
    EXPECT_EQ(m_Game->GameState, eGameState::GameOver);
    EXPECT_EQ(Journal(), (Lines{"store CurrentLevelAttempts=1", "store TotalAttempts=1", "report LevelFailed",
                                "event OnLevelFailedNoContinue"}));
    // The Raise methods notify listeners without a transition: nothing is stored or reported, and
    // the state stays at GameOver.
    m_Game->RaiseOnLevelCompleted();
    m_Game->RaiseOnLevelContinue();
    EXPECT_EQ(Journal(), (Lines{"event OnLevelCompleted", "event OnLevelContinue"})); // the events alone
    EXPECT_EQ(m_Game->GameState, eGameState::GameOver);
}

TEST_F(GameManagerBaseTest, ListensToRemoteUpdatesOnlyWhileEnabled) {
    // The event is static and may have other listeners, so the test compares against the count
    // before Boot rather than against zero.
    const std::size_t before = RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Count();
    Boot();
    EXPECT_EQ(RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Count(), before + 1);
    m_Game->SetEnabled(false);
    EXPECT_EQ(RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Count(), before);
}

// No fixture: its event log would be listening.
TEST(GameManagerBaseEvents, EventsStartWithOneEmptyHandler) {
    EXPECT_EQ(GameManagerBase::OnLevelFailedNoContinue.Count(), 1u);
    GameEvent fresh;
    EXPECT_EQ(fresh.Count(), 1u);
    // Raising an event nobody has subscribed to must be harmless; the built-in empty handler is
    // what gets called.
    fresh.Raise();
}

TEST_F(GameManagerBaseTest, MissingStorageIsASetUpFaultThatIsReported) {
    m_Root->Storage = nullptr;
    // The capture has to exist before Boot, because the fault occurs while the manager wakes. It
    // arrives as an error report and does not leave Boot as an exception.
    th::test::LogCapture log;
    Boot();
    EXPECT_TRUE(log.HasReport(th::eLogLevel::Error, {"Awake of GameManager", "no Storage manager"}));
}

} // namespace
