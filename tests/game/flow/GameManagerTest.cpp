// The game's flow manager: level templates by level number, end-of-frame replacement of the level,
// completion, body counters. Driven frame by frame over an in-memory preference store.
#include "game/flow/GameManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/config/GameConfig.h"
#include "game/config/GameConfigTypes.h"
#include "game/flow/IGameHud.h"
#include "game/storage/StorageManager.h"
#include "kit/core/Managers.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/device/IPreferenceStore.h"
#include "tests/game/support/GameTypes.h"
#include "tests/support/GameFlowEventLog.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManagersRoot.h"
#include "tests/support/RecordingFlowAnalytics.h"

namespace {
using namespace VelmoraSDKSlim;
using namespace VelmoraSDKSlim::GameManagerV1;

using Lines = std::vector<std::string>;

// Stands in for the game's screen and records the calls the manager makes through the interface.
// It is a component, so it can live on an object in the engine.
class RecordingHud : public th::Component, public IGameHud {
public:
    int StartScreens = 0;
    std::vector<bool> ThrewAllAtUpdate;
    void StartScreenUI() override { ++StartScreens; }
    // Reads the flag at the moment of the call, so a manager that updated the screen before
    // setting the flag would leave a false as the last entry.
    void UpdateDeadBodies() override { ThrewAllAtUpdate.push_back(GameManager::Instance()->ThrewAllBodies); }
};

// Runs a function inside a frame (its per-frame step).
class FrameHook : public th::Component {
public:
    std::function<void()> Fn;
    void Update() override {
        // The exchange empties Fn before the call, so a function runs in one frame only, even
        // though Update comes every frame.
        if (auto f = std::exchange(Fn, nullptr)) f();
    }
};

// Boot assembles the configuration, the store and the managers in the order they depend on each
// other; the tests then drive single frames and read the results from the storage, the screen
// recorder and the journal.
class GameManagerTest : public ::testing::Test {
protected:
    // i_Templates level templates named "Template0", "Template1", ...
    // i_Edit changes the configuration before the managers are created.
    void Boot(int i_Templates, int i_HighScoreLevel = 1,
              const std::function<void(GameConfig&)>& i_Edit = {}) {
        auto& db = th::AssetDatabase::Of(m_Engine);
        auto config = std::make_unique<GameConfig>();
        for (int i = 0; i < i_Templates; ++i) {
            auto t = std::make_unique<th::Template>();
            // A detached root is not an object of the running scene, so a search by name finds the
            // level copy and not the template.
            t->SetRoot(m_Engine.CreateDetachedObject("Template" + std::to_string(i)));
            config->Levels.Levels.emplace_back(static_cast<th::Template*>(&db.Add(std::move(t))));
        }
        // The database takes ownership. The plain pointer is kept so that tests can change the
        // configuration after the managers exist.
        m_Config = static_cast<GameConfig*>(&db.Add(std::move(config)));
        if (i_Edit) i_Edit(*m_Config);
        // Written before the managers are created, because start-up takes the level to resume from
        // this value. For level 1 the key stays unset, as on a first run.
        if (i_HighScoreLevel != 1) m_Store.SetInt("HighScoreLevel", i_HighScoreLevel);

        auto* remote = m_Flow.Add<RemoteSettingsManager>("RemoteSettings");
        m_Analytics = m_Flow.Add<th::test::RecordingFlowAnalytics>("Analytics");
        // Analytics, store and events write to one journal, which lets a test check their order
        // relative to each other.
        m_Analytics->Journal = &m_Flow.Journal;
        m_Game = m_Flow.Add<GameManager>("GameManager");
        // The screen must exist before m_Flow.Boot(), since the first level load already asks for
        // the start screen.
        m_Hud = m_Engine.CreateObject("HUD")->AddComponent<RecordingHud>();
        m_Hook = m_Engine.CreateObject("Hook")->AddComponent<FrameHook>();
        m_Root->RemoteSettings = remote;
        m_Root->Analytics = m_Analytics;
        m_Root->GameManager = m_Game;
        m_Flow.Boot();
    }
    void Step() { m_Engine.Step(1.f / 60); }
    // A frame-rate overlay template named "FPSOverlay" in the debug group.
    void AddOverlay(GameConfig& io_Config) {
        auto t = std::make_unique<th::Template>();
        t->SetRoot(m_Engine.CreateDetachedObject("FPSOverlay"));
        io_Config.Debug.FPSCounterTemplate =
            static_cast<th::Template*>(&th::AssetDatabase::Of(m_Engine).Add(std::move(t)));
    }
    std::string LevelName() const {
        th::GameObject* level = m_Game->CurrentLevelInstance.Get();
        return level ? level->Name() : "<none>";
    }
    // Runs i_Fn inside the next frame.
    void InFrame(std::function<void()> i_Fn) {
        // Fn runs in the hook's Update, and Step returns after the frame has ended. Checks inside
        // i_Fn therefore see the middle of the frame, and checks after InFrame see the result of
        // its end-of-frame work.
        m_Hook->Fn = std::move(i_Fn);
        Step();
    }

    /// What happened since the last call.
    Lines Journal() { return m_Flow.Journal.Take(); }

    // The declaration order matters: m_Flow is built on the engine, m_Events writes to the journal
    // of m_Flow, and m_Store, m_Root and m_Storage are taken from m_Flow. Members are initialised
    // from top to bottom and destroyed in reverse.
    th::Engine m_Engine;
    th::test::ManagersRoot<StorageManager> m_Flow{m_Engine};
    th::test::GameFlowEventLog m_Events{m_Flow.Journal};
    th::IPreferenceStore& m_Store = m_Flow.Store;
    GameConfig* m_Config = nullptr;
    Managers* m_Root = m_Flow.Root;
    StorageManager* m_Storage = m_Flow.Storage;
    th::test::RecordingFlowAnalytics* m_Analytics = nullptr;
    GameManager* m_Game = nullptr;
    RecordingHud* m_Hud = nullptr;
    FrameHook* m_Hook = nullptr;
};

static_assert(th::ExecutionOrderOf<GameManager>() == -70);

TEST_F(GameManagerTest, StartUpResumesAtTheHighestLevelAndShowsTheStartScreen) {
    Boot(3, 2);
    EXPECT_EQ(m_Storage->CurrentLevel(), 2);
    // Levels count from 1 and template indices from 0, so level 2 is index 1.
    EXPECT_EQ(m_Game->CurrentLevelIndex, 1);
    EXPECT_EQ(LevelName(), "Template1");
    EXPECT_EQ(m_Hud->StartScreens, 1);
    EXPECT_EQ(m_Game->GameState, eGameState::Idle);
}

TEST_F(GameManagerTest, LevelNumbersWrapOverTheTemplateList) {
    Boot(3);
    // The index is (level - 1) modulo the list size. With three templates level 4 gives 3 % 3 = 0
    // and level 7 gives 6 % 3 = 0, so both start the list again.
    for (auto [level, index] : {std::pair{1, 0}, {2, 1}, {3, 2}, {4, 0}, {7, 0}}) {
        m_Storage->SetCurrentLevel(level);
        InFrame([&] { m_Game->ResetLevel(); });
        EXPECT_EQ(m_Game->CurrentLevelIndex, index) << level;
        EXPECT_EQ(LevelName(), "Template" + std::to_string(index)) << level;
    }
}

TEST_F(GameManagerTest, ThePreviousLevelGoesAtTheEndOfTheFrame) {
    Boot(3);
    // A Ref reads as empty once its object is destroyed, so it can be tested after the frame,
    // where a plain pointer would dangle.
    th::Ref<th::GameObject> first = m_Game->CurrentLevelInstance;
    ASSERT_TRUE(first);
    bool alive_in_frame = false, active_in_frame = true;
    bool listeners_saw_old_level = false;
    // The event belongs to the class and outlives this test, while the lambda refers to local
    // variables. The token is used to remove it before they go out of scope.
    const th::EventToken token = GameManagerBase::OnLevelLoaded.AddLambda(
        [&] { listeners_saw_old_level = m_Game->CurrentLevelInstance == first; });
    InFrame([&] {
        m_Game->ResetLevel();
        alive_in_frame = first.Get() != nullptr;
        active_in_frame = first && first->ActiveInHierarchy();
    });
    GameManagerBase::OnLevelLoaded.Remove(token);
    // The loaded event is raised before CurrentLevelInstance is switched, so a listener that reads
    // it still gets the outgoing level.
    EXPECT_TRUE(listeners_saw_old_level);
    EXPECT_TRUE(alive_in_frame);
    // Out of play at once: the new level's cleaner may stand where the old level's exit zone was.
    EXPECT_FALSE(active_in_frame);
    EXPECT_FALSE(first);
    ASSERT_TRUE(m_Game->CurrentLevelInstance);
    EXPECT_NE(m_Game->CurrentLevelInstance.Get(), first.Get());
    EXPECT_EQ(m_Engine.FindObject("Template0"), m_Game->CurrentLevelInstance.Get());
}

TEST_F(GameManagerTest, CompletingLevelFiveAdvancesAndListenersStillSeeFive) {
    Boot(3, 5);
    // Two lost attempts make the counter 2, so its return to 0 after the completion is a visible
    // change.
    m_Game->GameOver(true);
    m_Game->GameOver(true);
    EXPECT_EQ(m_Storage->CurrentLevelAttempts(), 2);
    const int wins = m_Storage->TotalGameWins();
    int seen_by_listener = 0;
    const th::EventToken done =
        GameManagerBase::OnLevelCompleted.AddLambda([&] { seen_by_listener = m_Storage->CurrentLevel(); });
    // Clears what the start-up and the two defeats recorded, so the comparisons below hold the
    // completion alone.
    m_Analytics->Calls.clear();
    Journal();
    InFrame([&] { m_Game->LevelCompleted(); });
    GameManagerBase::OnLevelCompleted.Remove(done);

    // Listeners run before the level number advances, so a listener can still tell which level was
    // won.
    EXPECT_EQ(seen_by_listener, 5);
    // The kit's completion (counted, reported, raised), then the next level, then its load.
    EXPECT_EQ(Journal(),
              (Lines{"store TotalGameWins=" + std::to_string(wins + 1), "report LevelCompleted",
                     "event OnLevelCompleted", "store CurrentLevelAttempts=0", "store HighScoreLevel=6",
                     "event OnLevelReset", "report LevelLoaded", "event OnLevelLoaded"}));
    EXPECT_EQ(m_Analytics->Calls,
              (std::vector<std::pair<std::string, int>>{{"LevelCompleted", 5}, {"LevelLoaded", 6}}));
    EXPECT_EQ(m_Storage->CurrentLevel(), 6);
    EXPECT_EQ(m_Storage->HighScoreLevel(), 6);
    EXPECT_EQ(m_Store.GetInt("HighScoreLevel"), 6);
    EXPECT_EQ(m_Storage->CurrentLevelAttempts(), 0);
    EXPECT_EQ(m_Storage->TotalGameWins(), wins + 1);
    EXPECT_EQ(m_Game->GameState, eGameState::Idle);
    // Level 6 over three templates: (6 - 1) % 3 = 2.
    EXPECT_EQ(LevelName(), "Template2");
    // One start screen from the start-up and one from the level loaded after the completion.
    EXPECT_EQ(m_Hud->StartScreens, 2);
}

TEST_F(GameManagerTest, TheLastBodySetsThrewAllBodiesBeforeTheEvent) {
    Boot(1);
    // The templates here are bare roots without bodies, so the total is set by hand.
    m_Game->DeadBodies = 4; // bodies count themselves in when enabled
    std::vector<bool> seen;
    const th::EventToken token =
        GameManager::OnBodyThrown.AddLambda([&] { seen.push_back(m_Game->ThrewAllBodies); });
    for (int i = 0; i < 4; ++i) m_Game->DeadBodyDisposed();
    GameManager::OnBodyThrown.Remove(token);
    // The flag turns true at the fourth disposal, when the disposed count reaches DeadBodies, and
    // it is already set when that disposal's event goes out.
    EXPECT_EQ(seen, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(m_Hud->ThrewAllAtUpdate, seen);
    EXPECT_EQ(m_Game->DeadBodiesDisposed, 4);

    // Set by hand so that the reset has something to clear. The counters are checked without
    // stepping a frame, so the clearing has to happen within the ResetLevel call.
    m_Game->IsCleaningComplete = true;
    m_Game->ResetLevel();
    EXPECT_EQ(m_Game->DeadBodies, 0);
    EXPECT_EQ(m_Game->DeadBodiesDisposed, 0);
    EXPECT_FALSE(m_Game->ThrewAllBodies);
    EXPECT_FALSE(m_Game->IsCleaningComplete);
}

// A second manager meets the first at creation: it neither resets the session nor loads a level.
TEST_F(GameManagerTest, ADuplicateManagerLeavesTheSessionAndTheLevelAlone) {
    Boot(3);
    // Raises the session's attempts to 1. A duplicate that reset the session would bring the count
    // back to 0, which the check further down would catch.
    m_Game->GameOver(true);
    th::Ref<th::GameObject> level = m_Game->CurrentLevelInstance;
    int loads = 0;
    const th::EventToken token = GameManagerBase::OnLevelLoaded.AddLambda([&] { ++loads; });
    th::Ref<th::GameObject> copy(m_Engine.CreateObject("GameManagerCopy"));
    auto* dup = copy->AddComponent<GameManager>();
    // The duplicate is marked destroyed while it is being added, yet the object remains until the
    // end of the frame, so the pointer may still be read here.
    EXPECT_TRUE(dup->IsDestroyed());
    // Two frames give the duplicate time to be removed, and would let a wrongly started level load
    // show up in the count.
    Step();
    Step();
    GameManagerBase::OnLevelLoaded.Remove(token);
    EXPECT_FALSE(copy);
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(m_Storage->GameOverSessionAttempts(), 1);
    EXPECT_EQ(m_Game->CurrentLevelInstance, level);
    EXPECT_EQ(m_Engine.FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(GameManager::Instance(), m_Game);
}

// The frame-rate overlay comes at creation only when both debug switches are on (development build).
TEST_F(GameManagerTest, FrameRateOverlayNeedsBothDebugSwitches) {
    Boot(1, 1, [&](GameConfig& c) {
        AddOverlay(c);
        c.Debug.SetDebugMode(true);
        c.Debug.SetShowFPSCounter(true);
    });
    // Compares two truth values: a development build must have the overlay and any other build
    // must not, so the same test serves both.
    EXPECT_EQ(m_Engine.FindObject("FPSOverlay") != nullptr,
              VelmoraSDKSlim::DebugVariablesEditorBase::k_IsDevelopmentBuild);
}

TEST_F(GameManagerTest, NoFrameRateOverlayWithTheMasterSwitchOff) {
    Boot(1, 1, [&](GameConfig& c) {
        AddOverlay(c);
        c.Debug.SetShowFPSCounter(true);
    });
    EXPECT_EQ(m_Engine.FindObject("FPSOverlay"), nullptr);
}

TEST_F(GameManagerTest, NoUsableLevelIsLoggedAndLeavesNoLevel) {
    {
        th::test::LogCapture log;
        Boot(0);
        EXPECT_TRUE(log.Has(th::eLogLevel::Error, {"GameConfig.Levels.Levels is empty"}));
        EXPECT_FALSE(m_Game->CurrentLevelInstance);
        EXPECT_EQ(m_Game->GameState, eGameState::Idle);
        // Without a level there is nothing to start, so the start screen is not requested.
        EXPECT_EQ(m_Hud->StartScreens, 0);
    }
    // A list with a level in it, then a level below 1 and an entry that names no template.
    auto t = std::make_unique<th::Template>();
    t->SetRoot(m_Engine.CreateDetachedObject("Only"));
    // Entry 0 is usable and entry 1 is empty. With two entries level 2 maps to index 1 and so
    // meets the empty one.
    m_Config->Levels.Levels = {static_cast<th::Template*>(&th::AssetDatabase::Of(m_Engine).Add(std::move(t))),
                               nullptr};
    // A good load first: the manager recovers from the empty list, and the failing cases below
    // begin with a live level that has to go.
    m_Game->ResetLevel();
    Step();
    th::Ref<th::GameObject> only = m_Game->CurrentLevelInstance;
    ASSERT_TRUE(only);
    // Levels below 1 need their own case, since the remainder of a negative number is negative in
    // C++: level 0 would give -1 % 2 = -1, which is no index.
    for (auto [level, text] :
         {std::pair{0, "below 1"}, {-3, "below 1"}, {2, "Levels[1] names no template"}}) {
        th::test::LogCapture log;
        m_Storage->SetCurrentLevel(level);
        // Starts play before each reset, so the Idle state checked below is the one ResetGame
        // leaves behind after a failed load.
        m_Game->LevelStarted();
        InFrame([&] { m_Game->ResetGame(); });
        EXPECT_TRUE(log.Has(th::eLogLevel::Error, {text})) << level;
        EXPECT_FALSE(m_Game->CurrentLevelInstance) << level;
        EXPECT_EQ(m_Game->GameState, eGameState::Idle) << level;
    }
    EXPECT_FALSE(only); // the old level went anyway
}

TEST_F(GameManagerTest, PackagedConfigurationLoadsTheShippedLevels) {
    // The level files name their components by type, so the types must be registered before the
    // configuration and its templates are read.
    th::test::RegisterShippedLevelTypes();
    // No configuration made in code: the packaged GameConfig and its level files are used.
    m_Root->RemoteSettings = m_Flow.Add<RemoteSettingsManager>("Remote");
    m_Root->Analytics = m_Flow.Add<th::test::RecordingFlowAnalytics>("Analytics");
    m_Game = m_Flow.Add<GameManager>("GameManager");
    m_Root->GameManager = m_Game;
    m_Flow.Boot();
    ASSERT_NE(GameConfig::Instance(), nullptr);
    EXPECT_GE(GameConfig::Instance()->Levels.Levels.size(), 8u);
    EXPECT_EQ(LevelName(), "Level1");
    ASSERT_TRUE(m_Game->CurrentLevelInstance);
    EXPECT_NE(m_Game->CurrentLevelInstance->FindChild("ExitPoint"), nullptr);
    EXPECT_EQ(m_Game->DeadBodies, 1); // the body counted itself in
}

} // namespace
