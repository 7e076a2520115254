// The SDK input manager's development shortcuts over the kit's game flow, with a stand-in game
// manager and an in-memory preference store.
#include "kit/menu/InputManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/core/Managers.h"
#include "kit/gameflow/GameManagerBase.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "tests/support/ManagersRoot.h"
#include "tests/support/RecordingFlowAnalytics.h"
#include "tests/support/StandInStorageManager.h"

// The kit's manager names the game's class; here it adds nothing.
class GameManager : public VelmoraSDKSlim::GameManagerV1::GameManagerBase {};

namespace {
using namespace VelmoraSDKSlim;
using namespace VelmoraSDKSlim::GameManagerV1;

// Boots a small game flow of managers on a real engine and lets key presses reach it as injected
// input. The reset events are static and outlive a fixture, so SetUp subscribes handlers that
// append the event's name to m_Raised, and TearDown has to take them off again. A test sets the
// stored levels, presses keys for a frame, then compares the levels and the order of the names.
class SdkInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Managers* managers = m_Flow.Root;
        managers->RemoteSettings = m_Flow.Add<RemoteSettingsManager>("RemoteSettings");
        managers->GameManager = m_Game = m_Flow.Add<GameManager>("GameManager");
        m_Flow.Add<InputManager>("Input");
        managers->Analytics = m_Flow.Add<th::test::RecordingFlowAnalytics>("Analytics");
        m_Flow.Boot();
        // TearDown removes these handlers by index, so the push order matters: token 0 belongs to
        // OnGameReset and token 1 to OnLevelReset. The lambdas capture this, so one left behind
        // would write into a destroyed fixture.
        m_Tokens.push_back(
            GameManagerBase::OnGameReset.AddLambda([this] { m_Raised.push_back("OnGameReset"); }));
        m_Tokens.push_back(
            GameManagerBase::OnLevelReset.AddLambda([this] { m_Raised.push_back("OnLevelReset"); }));
    }
    void TearDown() override {
        GameManagerBase::OnGameReset.Remove(m_Tokens[0]);
        GameManagerBase::OnLevelReset.Remove(m_Tokens[1]);
    }
    // Presses the keys (holding Left Shift when asked) for one frame, then lets them go.
    void Press(const std::vector<th::eKey>& i_Keys, bool i_Shift = false) {
        // The modifier and the keys all go down before the step, so a single frame sees the whole
        // combination.
        if (i_Shift) m_Input.InjectKey(th::eKey::LeftShift, true);
        for (th::eKey k : i_Keys) m_Input.InjectKey(k, true);
        m_Engine.Step(1.f / 60);
        for (th::eKey k : i_Keys) m_Input.InjectKey(k, false);
        m_Input.InjectKey(th::eKey::LeftShift, false);
        // A second frame sees the keys up, so a following case can press the same key afresh; the
        // first two cases both use R.
        m_Engine.Step(1.f / 60);
    }

    // The engine comes first because the input system and the flow are built from it, and
    // m_Storage in turn reads m_Flow.
    th::Engine m_Engine;
    th::Input& m_Input = m_Engine.AddSystem<th::Input>(&m_Engine);
    th::test::ManagersRoot<StorageManager> m_Flow{m_Engine, std::make_unique<th::test::LogSettings>(false)};
    StorageManager* m_Storage = m_Flow.Storage;
    GameManager* m_Game = nullptr;
    std::vector<std::string> m_Raised;
    std::vector<th::EventToken> m_Tokens;
};
} // namespace

TEST_F(SdkInputTest, ShortcutsResetAndStepTheLevelInTheirOrder) {
    struct Case {
        const char* Name;
        std::vector<th::eKey> Keys;
        bool Shift;
        int Level, HighScore; // before
        int ExpectedLevel, ExpectedHighScore;
        std::vector<std::string> Raised;
    };
    using th::eKey;
    // In the last case Shift+R resets the level at 3, E moves to 4 and lifts the highest to 4,
    // then Q steps back to 3 while the highest stays 4. Q at level 1 has no lower level to go to
    // but still resets the game.
    const std::vector<Case> cases = {
        {"Left Shift + R resets the level", {eKey::R}, true, 2, 2, 2, 2, {"OnLevelReset"}},
        {"R resets the game", {eKey::R}, false, 2, 2, 2, 2, {"OnGameReset"}},
        {"E at level 3 goes to 4 and raises the highest", {eKey::E}, false, 3, 3, 4, 4, {"OnGameReset"}},
        {"Q at level 1 stays at 1", {eKey::Q}, false, 1, 1, 1, 1, {"OnGameReset"}},
        {"Q at level 3 goes to 2", {eKey::Q}, false, 3, 5, 2, 5, {"OnGameReset"}},
        {"R and E in one frame: both, R first",
         {eKey::R, eKey::E},
         false,
         3,
         3,
         4,
         4,
         {"OnGameReset", "OnGameReset"}},
        {"Shift + R, E and Q in one frame",
         {eKey::R, eKey::E, eKey::Q},
         true,
         3,
         3,
         3,
         4,
         {"OnLevelReset", "OnGameReset", "OnGameReset"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        m_Storage->SetHighScoreLevel(c.HighScore);
        m_Storage->SetCurrentLevel(c.Level);
        m_Game->LevelStarted();
        // Names left from the previous case, or raised while the level starts, must not count
        // towards this one.
        m_Raised.clear();
        Press(c.Keys, c.Shift);
        EXPECT_EQ(m_Storage->CurrentLevel(), c.ExpectedLevel);
        EXPECT_EQ(m_Storage->HighScoreLevel(), c.ExpectedHighScore);
        EXPECT_EQ(m_Raised, c.Raised);
        EXPECT_EQ(m_Game->GameState, eGameState::Idle);
    }
}
