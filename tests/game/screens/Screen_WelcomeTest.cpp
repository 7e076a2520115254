// The welcome screen over the game's real flow manager: its tap starts the level, then it closes.
#include "game/screens/Screen_Welcome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/config/GameConfig.h"
#include "game/flow/GameManager.h"
#include "game/storage/StorageManager.h"
#include "kit/core/Managers.h"
#include "kit/menu/MenuManager.h"
#include "kit/menu/MenuScreensRefs.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "tests/support/ManagersRoot.h"
#include "tests/support/RecordingFlowAnalytics.h"

namespace {
using namespace VelmoraSDKSlim;
using namespace VelmoraSDKSlim::MenuManagerV1;

// Builds a one-level game flow with its managers and a welcome screen whose button is a child
// object. The test clicks that button and uses the game manager's level-start event to look at the
// screen and the menu while the click is still being handled.
class Screen_WelcomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& db = th::AssetDatabase::Of(m_Engine);
        auto config = std::make_unique<GameConfig>();
        auto level = std::make_unique<th::Template>();
        level->SetRoot(m_Engine.CreateDetachedObject("Level"));
        // The database takes ownership and returns a reference, cast back to Template for the
        // level list. This has to come before the config is moved into the database below, which
        // leaves the local pointer empty.
        config->Levels.Levels.emplace_back(static_cast<th::Template*>(&db.Add(std::move(level))));
        db.Add(std::move(config));

        Managers* managers = m_Flow.Root;
        managers->RemoteSettings = m_Flow.Add<RemoteSettingsManager>("RemoteSettings");
        managers->GameManager = m_Game = m_Flow.Add<GameManager>("GameManager");
        m_Menu = m_Flow.Add<MenuManager>("MenuManager");
        managers->Analytics = m_Flow.Add<th::test::RecordingFlowAnalytics>("Analytics");

        th::GameObject* screens = m_Engine.CreateObject("Screens", &managers->GetGameObject());
        th::GameObject* welcome = m_Engine.CreateObject("Welcome", screens);
        m_Tap = m_Engine.CreateObject("TapToStart", welcome)->AddComponent<th::Button>();
        m_Welcome = welcome->AddComponent<Screen_Welcome>();
        m_Welcome->TapToStart = m_Tap;
        screens->AddComponent<MenuScreensRefs>();
        // Comes last, once the managers root has its references and the screen has its button.
        m_Flow.Boot();
    }
    th::Engine m_Engine;
    // Declared after m_Engine because it is constructed from it; members are destroyed in reverse
    // order, so the engine outlives the flow.
    th::test::ManagersRoot<StorageManager> m_Flow{m_Engine, std::make_unique<th::test::LogSettings>(false)};
    GameManager* m_Game = nullptr;
    MenuManager* m_Menu = nullptr;
    Screen_Welcome* m_Welcome = nullptr;
    th::Button* m_Tap = nullptr;
};
} // namespace

TEST_F(Screen_WelcomeTest, TapStartsTheLevelBeforeTheScreenHidesAndReportsItsClosing) {
    m_Welcome->Open();
    ASSERT_TRUE(m_Menu->IsScreenOpened("Screen_Welcome"));
    struct Seen {
        VelmoraSDKSlim::GameManagerV1::eGameState State;
        bool ScreenShown, ScreenOpened;
    };
    std::vector<Seen> seen;
    // The event is static and the lambda captures locals by reference, so it must be removed
    // before the test returns.
    const auto token = GameManager::OnLevelStarted.AddLambda([&] {
        seen.push_back({m_Game->GameState, m_Welcome->GetGameObject().ActiveSelf(),
                        m_Menu->IsScreenOpened("Screen_Welcome")});
    });
    m_Tap->Click();
    GameManager::OnLevelStarted.Remove(token);

    // Fatal on failure because seen[0] is read next; exactly one entry also shows that one tap
    // starts the level once.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].State, VelmoraSDKSlim::GameManagerV1::eGameState::Playing);
    EXPECT_TRUE(seen[0].ScreenShown);
    EXPECT_TRUE(seen[0].ScreenOpened);
    // No engine step has run since the click, so the screen must have closed within it.
    EXPECT_FALSE(m_Welcome->GetGameObject().ActiveSelf());
    EXPECT_FALSE(m_Menu->IsScreenOpened("Screen_Welcome"));
    // Hidden, the screen no longer listens: the button keeps no click listener of it.
    EXPECT_EQ(m_Tap->OnClick.Count(), 0u);
}
