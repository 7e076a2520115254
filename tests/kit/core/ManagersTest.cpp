/*
 * Checks the Managers root: on creation it sets log output from the settings asset, it passes
 * simulated level ends to the game manager it references, and it reloads the active scene. Calls
 * go through a typed reference that reads as empty when its target is missing, destroyed or of
 * another class, and the simulate methods then throw. The last test builds the same wiring from a
 * template file, with types found by their registered names.
 */
#include "kit/core/Managers.h"
#include "kit/core/IDebugLogSettings.h"
#include "kit/core/IGameFlow.h"
#include "kit/core/KitCoreTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "kit/core/MainThreadDispatcher.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

// Stands in for the game's manager: the root only knows it as a forward declaration.
class GameManager : public th::Component, public VelmoraSDKSlim::IGameFlow {
public:
    std::vector<std::string> Calls;
    void GameOver(bool i_ForceNoContinue) override {
        Calls.push_back(i_ForceNoContinue ? "GameOver(true)" : "GameOver(false)");
    }
    void LevelCompleted() override { Calls.push_back("LevelCompleted"); }
};

namespace {
using namespace VelmoraSDKSlim;

struct FakeSettings : th::Asset, IDebugLogSettings {
    bool On = true;
    bool IsDebugLogEnabled() const override { return On; }
};

class ManagersTest : public ::testing::Test {
protected:
    // Log output is static state that outlives the engine, so a test that turned it off must not
    // pass that on to the next.
    void TearDown() override { th::Log::SetEnabled(true); }
    th::Engine m_Engine;
};

TEST_F(ManagersTest, CreationSwitchesLogOutputFromTheSettings) {
    auto settings = std::make_unique<FakeSettings>();
    // The database takes over the unique_ptr, so a raw pointer is kept to flip On between rounds.
    FakeSettings* s = settings.get();
    th::AssetDatabase::Of(m_Engine).Add(std::move(settings));
    for (bool on : {false, true}) {
        s->On = on;
        // The switch starts at the opposite value, so the check passes only if creating the root
        // changed it.
        th::Log::SetEnabled(!on);
        th::GameObject* root = m_Engine.CreateObject("Managers");
        root->AddComponent<Managers>();
        EXPECT_EQ(th::Log::IsEnabled(), on);
        // A root left alive would make the next round's Managers a duplicate of the singleton.
        m_Engine.DestroyImmediate(root);
    }
}

TEST_F(ManagersTest, SimulatedLevelEndsReachTheGameManager) {
    th::GameObject* root = m_Engine.CreateObject("Managers");
    // Inactive objects are not awoken, so the game manager reference can be filled in before the
    // root's creation hook runs.
    root->SetActive(false);
    Managers* managers = root->AddComponent<Managers>();
    auto* flow = m_Engine.CreateObject("GameManager", root)->AddComponent<GameManager>();
    managers->GameManager = flow;
    root->SetActive(true);

    EXPECT_EQ(Managers::Instance()->GameManager.Get(), flow);
    managers->SimulateLevelFailed();
    managers->SimulateLevelCompleted();
    EXPECT_EQ((std::vector<std::string>{"GameOver(true)", "LevelCompleted"}), flow->Calls);

    // Destroying the target empties the reference, and the simulate call throws logic_error
    // instead of calling through a dead pointer.
    m_Engine.DestroyImmediate(&flow->GetGameObject());
    EXPECT_FALSE(managers->GameManager);
    EXPECT_THROW(managers->SimulateLevelFailed(), std::logic_error);
}

// A scene file may point a manager field at a component of the wrong class: every way of reading
// the reference, including the list helpers' "== nullptr", then sees none.
TEST_F(ManagersTest, ManagerRefToAComponentOfAnotherClassReadsAsNone) {
    th::GameObject* root = m_Engine.CreateObject("Managers");
    Managers* managers = root->AddComponent<Managers>();
    // Raw exposes the untyped component reference, which accepts a dispatcher where the typed
    // field would expect a game manager.
    managers->GameManager.Raw() = th::Ref<th::Component>(root->AddComponent<MainThreadDispatcher>());
    const ManagerRef<::GameManager>& ref = managers->GameManager;
    // The untyped view still finds the dispatcher; the typed reads below are the ones that treat
    // it as none.
    EXPECT_NE(ref.Component(), nullptr);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_THROW(managers->SimulateLevelCompleted(), std::logic_error);
}

TEST_F(ManagersTest, ReloadSceneLoadsTheActiveSceneAgain) {
    int builds = 0;
    m_Engine.RegisterScene("Main", [&](th::Engine& i_E, th::Scene&) {
        ++builds;
        i_E.CreateObject("Managers")->AddComponent<Managers>();
    });
    m_Engine.LoadScene("Main");
    Managers* first = Managers::Instance();
    // The builder runs again inside this call, with no Step needed. The reload may destroy the old
    // root, so first is not used afterwards.
    first->ReloadScene();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(m_Engine.ActiveScene().Name(), "Main");
    EXPECT_NE(Managers::Instance(), nullptr);
    EXPECT_EQ(m_Engine.FindObjectsOfType<Managers>().size(), 1u);
}

TEST_F(ManagersTest, RootAndItsManagerReferencesLoadFromATemplateFile) {
    RegisterKitCoreTypes();
    RegisterKitCoreTypes(); // idempotent
    // The template names types by their registered strings, so this name must match the one in the
    // JSON below.
    th::TypeRegistry::Instance().RegisterComponent<GameManager>("TestGameManager");
    // The process id keeps test processes running at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("kit-core-managers-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "templates");
    // The value #gm points at the component whose id is gm. That component stands further down, in
    // a child, so the reference has to resolve even though its target comes later.
    std::ofstream(dir / "templates" / "Root.json") << R"({"type": "Template", "root": {
        "name": "Managers",
        "components": [{"type": "Managers", "IsHapticEnabled": true, "GameManager": "#gm"}],
        "children": [
            {"name": "GameManager", "components": [{"type": "TestGameManager", "id": "gm"}]},
            {"name": "Dispatcher", "components": [{"type": "MainThreadDispatcher"}]}
        ]}})";
    th::AssetDatabase& db = th::AssetDatabase::Of(m_Engine);
    db.SetRoot(dir);
    th::GameObject* root = th::Instantiate(db.LoadTemplate("templates/Root.json"));
    // The tree is already built, so the files can go before the checks.
    std::filesystem::remove_all(dir);

    // Instance must find the Managers from the template, not make an object of its own.
    Managers* managers = Managers::Instance();
    EXPECT_EQ(&managers->GetGameObject(), root);
    EXPECT_TRUE(managers->IsHapticEnabled);
    ASSERT_TRUE(managers->GameManager);
    EXPECT_EQ(&managers->GameManager->GetGameObject(), root->FindChild("GameManager"));
    EXPECT_TRUE(MainThreadDispatcher::Exists());
}

} // namespace
