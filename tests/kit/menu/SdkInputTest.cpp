// The SDK input manager's development shortcuts over the kit's game flow, with a stand-in game
// manager and an in-memory preference store.
#include "kit/menu/InputManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/core/IDebugLogSettings.h"
#include "kit/core/IGameFlowAnalytics.h"
#include "kit/core/Managers.h"
#include "kit/gameflow/GameManagerBase.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "tests/support/StandInStorageManager.h"

// The kit's manager names the game's class; here it adds nothing.
class GameManager : public VelmoraSDKSlim::GameManagerV1::GameManagerBase {};

namespace {
using namespace VelmoraSDKSlim;
using namespace VelmoraSDKSlim::GameManagerV1;

struct QuietSettings : th::Asset, IDebugLogSettings {
    bool IsDebugLogEnabled() const override { return false; }
};

// The root's analytics manager is required; this one hears the level reports and drops them.
struct SilentAnalytics : th::Component, VelmoraSDKSlim::GameManagerV1::IGameFlowAnalytics {
    void LevelLoaded() override {}
    void LevelStarted() override {}
    void LevelCompleted() override {}
    void LevelFailed() override {}
    void LevelContinued() override {}
};

class SdkInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        th::AssetDatabase::Of(m_Engine).Add(std::make_unique<QuietSettings>());
        th::GameObject* root = m_Engine.CreateObject("Managers");
        root->SetActive(false);
        auto* managers = root->AddComponent<Managers>();
        m_Storage = m_Engine.CreateObject("Storage", root)->AddComponent<StorageManager>();
        auto* remote = m_Engine.CreateObject("RemoteSettings", root)->AddComponent<RemoteSettingsManager>();
        m_Game = m_Engine.CreateObject("GameManager", root)->AddComponent<GameManager>();
        m_Engine.CreateObject("Input", root)->AddComponent<InputManager>();
        managers->Storage = m_Storage;
        managers->RemoteSettings = remote;
        managers->GameManager = m_Game;
        managers->Analytics = m_Engine.CreateObject("Analytics", root)->AddComponent<SilentAnalytics>();
        root->SetActive(true);
        m_Engine.Step(1.f / 60);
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
        if (i_Shift) m_Input.InjectKey(th::eKey::LeftShift, true);
        for (th::eKey k : i_Keys) m_Input.InjectKey(k, true);
        m_Engine.Step(1.f / 60);
        for (th::eKey k : i_Keys) m_Input.InjectKey(k, false);
        m_Input.InjectKey(th::eKey::LeftShift, false);
        m_Engine.Step(1.f / 60);
    }

    th::Engine m_Engine;
    th::Input& m_Input = m_Engine.AddSystem<th::Input>(&m_Engine);
    StorageManager* m_Storage = nullptr;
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
        m_Raised.clear();
        Press(c.Keys, c.Shift);
        EXPECT_EQ(m_Storage->CurrentLevel(), c.ExpectedLevel);
        EXPECT_EQ(m_Storage->HighScoreLevel(), c.ExpectedHighScore);
        EXPECT_EQ(m_Raised, c.Raised);
        EXPECT_EQ(m_Game->GameState, eGameState::Idle);
    }
}
