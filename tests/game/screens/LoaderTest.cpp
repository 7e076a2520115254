// The loading scene's loader over a real background load of a scene file, on the fake clock.
#include "game/screens/Loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/ui/Slider.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr float k_Frame = 1.f / 60;

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        th::TypeRegistry::Instance().RegisterComponent<Loader>("Loader");
        m_Dir = std::filesystem::temp_directory_path() /
                ("th-loader-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_Dir / "scenes");
        auto& db = th::AssetDatabase::Of(m_Engine);
        db.SetRoot(m_Dir);
        db.InstallSceneResolver(m_Engine);
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }

    // A scene file of i_Objects empty objects under one root.
    void WriteTarget(int i_Objects) {
        std::string kids;
        for (int i = 1; i < i_Objects; ++i) kids += std::string(i > 1 ? "," : "") + "{\"name\": \"K\"}";
        std::ofstream(m_Dir / "scenes" / "Target.json")
            << R"({"type": "Scene", "objects": [{"name": "TargetRoot", "children": [)" << kids << "]}]}";
    }
    // The loading scene: a bar at i_Start and a loader of the target scene.
    void LoadLoadingScene(float i_Start, float i_Delay, const std::string& i_SceneName = "Target") {
        m_Engine.RegisterScene("Loading", [=, this](th::Engine& e, th::Scene&) {
            auto* bar = e.CreateObject("Bar")->AddComponent<th::Slider>();
            bar->SetValueWithoutNotify(i_Start);
            th::GameObject* host = e.CreateObject("Loader");
            host->SetActive(false);
            auto* loader = host->AddComponent<Loader>();
            loader->SceneName = i_SceneName;
            loader->Slider = bar;
            loader->DelayToSwitchScene = i_Delay;
            host->SetActive(true);
            m_Bar = bar;
            m_Loader = loader;
        });
        m_Engine.LoadScene("Loading");
    }

    th::Engine m_Engine;
    std::filesystem::path m_Dir;
    th::Ref<th::Slider> m_Bar;
    th::Ref<Loader> m_Loader;
};

} // namespace

// However long the load takes, the bar jumps to 1 DelayToSwitchScene seconds after the loader saw
// the load at 90 %, and the loaded scene replaces the loading scene at the next frame's end.
TEST_F(LoaderTest, SwitchesTheDelayAfterNinetyPercentWithTheBarJumpingToOne) {
    struct Case {
        const char* Name;
        int Objects, ObjectsPerFrame;
        float Start, Delay;
        float BarBeforeJump; // the bar's value in the frame before it jumps
    };
    const Case cases[] = {
        {"fast load, default delay", 1, 0, 0, 2, 0.9f},
        {"slow load (40 frames)", 40, 1, 0, 2, 0.9f},
        {"wait shorter than the climb", 1, 0, 0, 0.5f, 0.32f},
        {"bar authored half-full", 1, 0, 0.5f, 2, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteTarget(c.Objects);
        m_Engine.BackgroundLoadBudget() = {0, c.ObjectsPerFrame};
        LoadLoadingScene(c.Start, c.Delay);
        int ninetyFrame = 0, jumpFrame = 0, switchFrame = 0, maxRoutines = 0;
        float before = 0, peak = 0;
        for (int frame = 1; frame <= 400 && !switchFrame; ++frame) {
            const float value = m_Bar->Value();
            m_Engine.Step(k_Frame);
            maxRoutines = std::max(maxRoutines, static_cast<int>(m_Engine.RoutineCount()));
            if (m_Engine.ActiveScene().Name() == "Target") {
                switchFrame = frame;
                break;
            }
            const th::SceneLoadOperation* op = m_Loader->Operation();
            if (!ninetyFrame && op && op->Progress >= 0.9f) ninetyFrame = frame;
            if (!jumpFrame && m_Bar->Value() == 1) {
                jumpFrame = frame;
                before = value;
            }
            if (!jumpFrame) peak = std::max(peak, m_Bar->Value());
        }
        ASSERT_GT(ninetyFrame, 0);
        if (c.ObjectsPerFrame == 1) {
            EXPECT_EQ(ninetyFrame, c.Objects); // one object per frame
        }
        // The loader sees 90 % in the next frame and waits from there.
        EXPECT_EQ(jumpFrame, ninetyFrame + 1 + static_cast<int>(c.Delay * 60 + 0.5f));
        EXPECT_NEAR(before, c.BarBeforeJump, 1e-4f);
        EXPECT_LE(peak, 0.9f + 1e-4f); // the climb stops at 0.9
        EXPECT_EQ(switchFrame, jumpFrame + 1);
        EXPECT_NE(m_Engine.FindObject("TargetRoot"), nullptr);
        EXPECT_FALSE(m_Loader);    // gone with the loading scene
        EXPECT_LE(maxRoutines, 3); // the wait was started once, however long the load stayed at 90 %
    }
}

TEST_F(LoaderTest, BarFromZeroTakesNinetyFramesToReachNinetyPercentAndStops) {
    WriteTarget(1);
    LoadLoadingScene(0, 10);
    int frames = 0; // the first step runs at creation
    while (m_Bar->Value() < 0.9f - 1e-4f) {
        m_Engine.Step(k_Frame);
        ++frames;
    }
    EXPECT_EQ(frames + 1, 90);
    for (int i = 0; i < 30; ++i) m_Engine.Step(k_Frame);
    EXPECT_NEAR(m_Bar->Value(), 0.9f, 1e-4f);
}

TEST_F(LoaderTest, SceneThatCannotLoadLeavesTheLoadingSceneAndSaysWhy) {
    th::test::LogCapture log;
    LoadLoadingScene(0, 2, "NoSuchScene");
    for (int i = 0; i < 10; ++i) m_Engine.Step(k_Frame);
    ASSERT_NE(m_Loader->Operation(), nullptr);
    EXPECT_TRUE(m_Loader->Operation()->IsDone);
    EXPECT_NE(m_Loader->Operation()->Error.find("unknown scene 'NoSuchScene'"), std::string::npos);
    EXPECT_EQ(m_Engine.ActiveScene().Name(), "Loading");
    EXPECT_TRUE(log.Has(th::eLogLevel::Error, {"NoSuchScene"}));
}
