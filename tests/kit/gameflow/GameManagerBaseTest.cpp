// The kit's level state machine with a stand-in game manager that adds nothing, driven frame by
// frame over an in-memory preference store.
#include "kit/gameflow/GameManagerBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/core/IDebugLogSettings.h"
#include "kit/core/Managers.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "kit/storage/PreferenceStore.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/device/IPreferenceStore.h"
#include "platform/tween/TweenSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StandInStorageManager.h"

// The kit's manager names the game's class; here it adds nothing.
class GameManager : public VelmoraSDKSlim::GameManagerV1::GameManagerBase {};

namespace {
using namespace VelmoraSDKSlim;
using namespace VelmoraSDKSlim::GameManagerV1;

struct QuietSettings : th::Asset, IDebugLogSettings {
    bool IsDebugLogEnabled() const override { return true; }
};

// Records each report with the storage level it saw.
class RecordingAnalytics : public th::Component, public IGameFlowAnalytics {
public:
    std::vector<std::string> Calls;
    void LevelLoaded() override { Calls.push_back("LevelLoaded"); }
    void LevelStarted() override { Calls.push_back("LevelStarted"); }
    void LevelCompleted() override { Calls.push_back("LevelCompleted"); }
    void LevelFailed() override { Calls.push_back("LevelFailed"); }
    void LevelContinued() override { Calls.push_back("LevelContinued"); }
};

// Every static event, named, so a test can see exactly which ones a call raised.
struct EventLog {
    std::vector<std::string> Raised;
    std::vector<std::pair<th::Event<>*, th::EventToken>> Tokens;
    EventLog() {
        Watch(GameManagerBase::OnGameReset, "OnGameReset");
        Watch(GameManagerBase::OnGamePause, "OnGamePause");
        Watch(GameManagerBase::OnGameUnPause, "OnGameUnPause");
        Watch(GameManagerBase::OnLevelReset, "OnLevelReset");
        Watch(GameManagerBase::OnLevelContinue, "OnLevelContinue");
        Watch(GameManagerBase::OnLevelStarted, "OnLevelStarted");
        Watch(GameManagerBase::OnLevelCompleted, "OnLevelCompleted");
        Watch(GameManagerBase::OnLevelLoaded, "OnLevelLoaded");
        Watch(GameManagerBase::OnLevelFailed, "OnLevelFailed");
        Watch(GameManagerBase::OnLevelFailedNoContinue, "OnLevelFailedNoContinue");
    }
    ~EventLog() {
        for (auto [e, t] : Tokens) e->Remove(t);
    }
    void Watch(th::Event<>& i_E, std::string i_Name) {
        Tokens.emplace_back(&i_E, i_E.AddLambda([this, i_Name] { Raised.push_back(i_Name); }));
    }
    std::vector<std::string> Take() { return std::exchange(Raised, {}); }
};

class GameManagerBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        th::AssetDatabase::Of(m_Engine).Add(std::make_unique<QuietSettings>());
        th::GameObject* root = m_Engine.CreateObject("Managers");
        root->SetActive(false);
        m_Root = root->AddComponent<Managers>();
        m_Storage = m_Engine.CreateObject("Storage", root)->AddComponent<StorageManager>();
        m_Remote = m_Engine.CreateObject("RemoteSettings", root)->AddComponent<RemoteSettingsManager>();
        m_Analytics = m_Engine.CreateObject("Analytics", root)->AddComponent<RecordingAnalytics>();
        m_Game = m_Engine.CreateObject("GameManager", root)->AddComponent<GameManager>();
        m_Root->Storage = m_Storage;
        m_Root->RemoteSettings = m_Remote;
        m_Root->Analytics = m_Analytics;
        m_Root->GameManager = m_Game;
    }
    void Boot() {
        m_Root->GetGameObject().SetActive(true);
        m_Engine.Step(1.f / 60);
    }

    th::Engine m_Engine;
    th::IPreferenceStore& m_Store = PreferenceStore::Of(m_Engine);
    Managers* m_Root = nullptr;
    StorageManager* m_Storage = nullptr;
    RemoteSettingsManager* m_Remote = nullptr;
    RecordingAnalytics* m_Analytics = nullptr;
    GameManager* m_Game = nullptr;
};

TEST_F(GameManagerBaseTest, CreationResetsTheSessionAndTheFirstFrameLoadsTheLevel) {
    m_Engine.GetTime().TimeScale = 0.25f;
    m_Storage->SetGameOverSessionAttempts(2);
    auto& tweens = m_Engine.GetOrAddSystem<th::TweenSystem>();
    float value = 0;
    tweens.To(&value, 1.f, 5.f);
    EventLog events;
    Boot();
    EXPECT_EQ(m_Engine.GetTime().TargetFrameRate, 60);
    EXPECT_EQ(m_Engine.GetTime().TimeScale, 1.f);
    EXPECT_EQ(m_Storage->GameOverSessionAttempts(), 0);
    EXPECT_EQ(m_Storage->GameWonSessionAttempts(), 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    EXPECT_EQ(m_Game->GameState, eGameState::Idle);
    EXPECT_EQ(GameManager::Instance(), m_Game);
    EXPECT_EQ(events.Take(), std::vector<std::string>{"OnLevelLoaded"});
    EXPECT_EQ(m_Analytics->Calls, std::vector<std::string>{"LevelLoaded"});
}

TEST_F(GameManagerBaseTest, ARootWithoutAnalyticsIsASetUpFault) {
    Boot();
    m_Root->Analytics = nullptr;
    EXPECT_THROW(m_Game->LevelStarted(), std::logic_error);
    EXPECT_THROW(m_Game->LevelCompleted(), std::logic_error);
}

TEST_F(GameManagerBaseTest, FailingWithOneContinueOffersItThenEndsTheGame) {
    Boot();
    m_Game->SetMaxContinueAmount(1);
    EXPECT_EQ(m_Store.GetInt("MaxContinueAmount", -1), 1);
    m_Game->LevelStarted();
    m_Analytics->Calls.clear();
    EventLog events;

    m_Game->GameOver(false);
    EXPECT_EQ(m_Game->GameState, eGameState::GamePreOver);
    EXPECT_EQ(events.Take(), std::vector<std::string>{"OnLevelFailed"});
    EXPECT_TRUE(m_Analytics->Calls.empty());
    EXPECT_EQ(m_Storage->GameOverSessionAttempts(), 0);

    m_Game->LevelContinue();
    EXPECT_EQ(m_Game->GameState, eGameState::Playing);
    EXPECT_EQ(m_Game->CurrContinueAmount, 1);
    EXPECT_EQ(events.Take(), std::vector<std::string>{"OnLevelContinue"});

    m_Game->GameOver(false);
    EXPECT_EQ(m_Game->GameState, eGameState::GameOver);
    EXPECT_EQ(events.Take(), std::vector<std::string>{"OnLevelFailedNoContinue"});
    EXPECT_EQ(m_Analytics->Calls, (std::vector<std::string>{"LevelContinued", "LevelFailed"}));
    EXPECT_EQ(m_Storage->GameOverSessionAttempts(), 1);
    EXPECT_EQ(m_Storage->CurrentLevelAttempts(), 1);
    EXPECT_EQ(m_Storage->TotalAttempts(), 1);
}

TEST_F(GameManagerBaseTest, ForcedOrExhaustedGameOverSkipsTheOffer) {
    Boot();
    struct Case {
        int Max;
        bool Forced;
        eGameState Expected;
    };
    for (Case c : {Case{0, false, eGameState::GameOver}, Case{3, true, eGameState::GameOver},
                   Case{3, false, eGameState::GamePreOver}}) {
        m_Store.SetInt("MaxContinueAmount", c.Max); // the remote value lives in the store
        m_Game->LevelStarted();
        m_Game->GameOver(c.Forced);
        EXPECT_EQ(m_Game->GameState, c.Expected) << c.Max << " " << c.Forced;
    }
}

TEST_F(GameManagerBaseTest, PauseAndUnpauseMoveOnlyFromTheirStateButAlwaysRaise) {
    Boot();
    EventLog events;
    struct Case {
        eGameState From;
        bool Pause;
        eGameState To;
        const char* Event;
    };
    for (Case c : {Case{eGameState::Idle, true, eGameState::Idle, "OnGamePause"},
                   Case{eGameState::Playing, true, eGameState::Paused, "OnGamePause"},
                   Case{eGameState::Paused, false, eGameState::Playing, "OnGameUnPause"},
                   Case{eGameState::GameOver, false, eGameState::GameOver, "OnGameUnPause"}}) {
        m_Game->GameState = c.From;
        m_Engine.GetTime().TimeScale = 0.5f;
        c.Pause ? m_Game->PauseGame() : m_Game->UnPauseGame();
        EXPECT_EQ(m_Game->GameState, c.To);
        EXPECT_EQ(events.Take(), std::vector<std::string>{c.Event});
        EXPECT_EQ(m_Engine.GetTime().TimeScale, 0.5f);
    }
}

TEST_F(GameManagerBaseTest, ResetsKeepExcludedTweensRestoreTimeAndReload) {
    Boot();
    auto& tweens = m_Engine.GetOrAddSystem<th::TweenSystem>();
    float a = 0, b = 0, c = 0;
    tweens.To(&a, 1.f, 5.f).SetId(TweenIDsBase::RateUsRays);
    tweens.To(&b, 1.f, 5.f).SetId(7);
    tweens.To(&c, 1.f, 5.f);
    m_Engine.Step(1.f / 60);
    const float b_before = b;
    for (bool game : {true, false}) {
        EventLog events;
        m_Analytics->Calls.clear();
        m_Game->LevelStarted();
        m_Game->CurrContinueAmount = 2;
        m_Engine.GetTime().TimeScale = 0;
        game ? m_Game->ResetGame() : m_Game->ResetLevel();
        EXPECT_EQ(m_Game->GameState, eGameState::Idle);
        EXPECT_EQ(m_Game->CurrContinueAmount, 0);
        EXPECT_EQ(m_Engine.GetTime().TimeScale, 1.f);
        EXPECT_EQ(events.Take(),
                  (std::vector<std::string>{"OnLevelStarted", game ? "OnGameReset" : "OnLevelReset",
                                            "OnLevelLoaded"}));
        EXPECT_EQ(m_Analytics->Calls, (std::vector<std::string>{"LevelStarted", "LevelLoaded"}));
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
    EventLog events;
    m_Root->SimulateLevelCompleted();
    EXPECT_EQ(m_Game->GameState, eGameState::Finished); // the kit does not move on by itself
    EXPECT_EQ(m_Storage->GameWonSessionAttempts(), 1);
    EXPECT_EQ(m_Storage->TotalGameWins(), 1);
    EXPECT_FALSE(m_Storage->IsFirstAttempt());
    m_Root->SimulateLevelFailed();
    EXPECT_EQ(m_Game->GameState, eGameState::GameOver);
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"OnLevelCompleted", "OnLevelFailedNoContinue"}));
    m_Game->RaiseOnLevelCompleted();
    m_Game->RaiseOnLevelContinue();
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"OnLevelCompleted", "OnLevelContinue"}));
    EXPECT_EQ(m_Game->GameState, eGameState::GameOver);
}

TEST_F(GameManagerBaseTest, ListensToRemoteUpdatesOnlyWhileEnabled) {
    const std::size_t before = RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Count();
    Boot();
    EXPECT_EQ(RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Count(), before + 1);
    m_Game->SetEnabled(false);
    EXPECT_EQ(RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Count(), before);
}

TEST_F(GameManagerBaseTest, EventsStartWithOneEmptyHandler) {
    EXPECT_EQ(GameManagerBase::OnLevelFailedNoContinue.Count(), 1u);
    GameEvent fresh;
    EXPECT_EQ(fresh.Count(), 1u);
    fresh.Raise();
}

TEST_F(GameManagerBaseTest, MissingStorageIsASetUpFaultThatIsReported) {
    m_Root->Storage = nullptr;
    th::test::LogCapture log;
    Boot();
    EXPECT_TRUE(log.HasReport(th::eLogLevel::Error, {"Awake of GameManager", "no Storage manager"}));
}

} // namespace
