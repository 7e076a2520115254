// Lookup of configuration assets: loaded first, else packaged, then cached.
#include "kit/config/GameSettings.h"
#include "kit/config/KitConfigTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"

namespace {
namespace fs = std::filesystem;
using VelmoraSDKSlim::GameSettings;

// An assets root of the test's own with one packaged settings file.
class ConfigAssetTest : public ::testing::Test {
protected:
    // The config types are registered before any lookup, since the packaged file names its type as
    // text. The process id in the folder name keeps test processes running at the same time apart.
    void SetUp() override {
        VelmoraSDKSlim::RegisterKitConfigTypes();
        m_Root = fs::temp_directory_path() / ("kit-config-" + std::to_string(::getpid()));
        fs::create_directories(m_Root / "config");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a lookup reads it.
        std::ofstream(m_Root / "config" / "Settings.json")
            << R"({"type": "GameSettings", "General": {"GooglePlayId": "packaged"}})";
        th::AssetDatabase::Of(m_Engine).SetRoot(m_Root);
    }
    void TearDown() override { fs::remove_all(m_Root); }
    static std::unique_ptr<GameSettings> Made(const std::string& i_Id) {
        auto s = std::make_unique<GameSettings>();
        s->General.GooglePlayId = i_Id;
        return s;
    }
    th::Engine m_Engine;
    fs::path m_Root;
};

TEST_F(ConfigAssetTest, PackagedAssetIsFoundWhenNoneIsLoadedAndThenCached) {
    GameSettings* s = GameSettings::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->General.GooglePlayId, "packaged");
    EXPECT_EQ(s->AssetPath(), "config/Settings.json");
    EXPECT_TRUE(s->General.IsDebugEnabled); // a member missing from the file keeps its default

    // A loaded asset would win over the packaged one in a fresh lookup; that the first pointer
    // still comes back shows the result is cached.
    th::AssetDatabase::Of(m_Engine).Add(Made("later"));
    EXPECT_EQ(GameSettings::Instance(), s);
}

TEST_F(ConfigAssetTest, LoadedAssetWinsOverThePackagedOne) {
    auto& added = th::AssetDatabase::Of(m_Engine).Add(Made("loaded"));
    EXPECT_EQ(GameSettings::Instance(), &added);
    // A single loaded settings object means the lookup stopped at the added one and never loaded
    // Settings.json.
    EXPECT_TRUE(th::AssetDatabase::Of(m_Engine).FindLoaded<GameSettings>().size() ==
                1u); // nothing packaged read
}

// A found asset is cached for its engine only. While the second engine exists the lookup finds
// nothing, as the packaged file is gone, and once it is destroyed the first engine's asset is
// found again.
TEST_F(ConfigAssetTest, NoneWhenNoAssetExistsAndFreshLookupInANewEngine) {
    fs::remove(m_Root / "config" / "Settings.json");
    EXPECT_EQ(GameSettings::Instance(), nullptr);
    th::AssetDatabase::Of(m_Engine).Add(Made("late"));
    GameSettings* late = GameSettings::Instance();
    ASSERT_NE(late, nullptr); // an empty result is not cached
    {
        th::Engine other;
        th::AssetDatabase::Of(other).SetRoot(m_Root);
        EXPECT_EQ(GameSettings::Instance(), nullptr); // the first engine's asset is not this one's
    }
    EXPECT_EQ(GameSettings::Instance(), late);
}

TEST_F(ConfigAssetTest, UnknownMemberFailsNamingFileAndMember) {
    // A misspelt member stops the load instead of being skipped, which would leave the default in
    // force unnoticed. The message has to name both the file and the member so the typo can be
    // found.
    std::ofstream(m_Root / "config" / "Broken.json")
        << R"({"type": "GameSettings", "General": {"IsDebugEnabld": false}})";
    try {
        th::AssetDatabase::Of(m_Engine).Load<GameSettings>("config/Broken.json");
        FAIL() << "expected an AssetError";
    } catch (const th::AssetError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("config/Broken.json"), std::string::npos) << what;
        EXPECT_NE(what.find("IsDebugEnabld"), std::string::npos) << what;
    }
}

} // namespace
