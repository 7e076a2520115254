// Runs the tidyhand program the way a player or tester does, and reads what it left behind.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/TidyhandRun.h"
#include "tests/support/StoredPrefs.h"

namespace fs = std::filesystem;

namespace {
int TidyhandExit(std::vector<std::string> i_Args, const std::vector<std::string>& i_Env = {}) {
    return th::test::RunTidyhand(std::move(i_Args), i_Env).Exit;
}

struct AppRun : ::testing::Test {
    void SetUp() override {
        dir = fs::temp_directory_path() / ("th-app-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};
} // namespace

// 200 frames: the loading scene opens the game scene after a little more than two seconds.
TEST_F(AppRun, TwoHeadlessRunsCountTwoLaunches) {
    const std::string data = (dir / "data").string();
    ASSERT_EQ(TidyhandExit({"--headless", "--frames", "200", "--data-dir", data}), 0);
    ASSERT_EQ(TidyhandExit({"--headless", "--frames", "200", "--data-dir", data}), 0);
    EXPECT_EQ(th::test::StoredPref(dir / "data" / "prefs.sqlite3", "GameLaunchCount"), "2");
}

TEST_F(AppRun, RemoteConfigFileSetsAValueAndAMalformedOneLeavesIt) {
    const std::string data = (dir / "data").string();
    std::ofstream(dir / "rc.json") << R"({"MaxContinueAmount": 4})";
    std::ofstream(dir / "bad.json") << R"({"MaxContinueAmount": )";
    ASSERT_EQ(TidyhandExit({"--headless", "--frames", "400", "--data-dir", data, "--remote-config",
                            (dir / "rc.json").string()}),
              0);
    EXPECT_EQ(th::test::StoredPref(dir / "data" / "prefs.sqlite3", "MaxContinueAmount"), "4");
    ASSERT_EQ(TidyhandExit({"--headless", "--frames", "400", "--data-dir", data, "--remote-config",
                            (dir / "bad.json").string()}),
              0);
    EXPECT_EQ(th::test::StoredPref(dir / "data" / "prefs.sqlite3", "MaxContinueAmount"), "4");
}

TEST_F(AppRun, CorruptStoreIsMovedAsideAndTheGameStarts) {
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "prefs.sqlite3") << "this is not a database, just some bytes";
    ASSERT_EQ(TidyhandExit({"--headless", "--frames", "200", "--data-dir", (dir / "data").string()}), 0);
    bool movedAside = false;
    for (auto& e : fs::directory_iterator(dir / "data"))
        movedAside = movedAside || e.path().filename().string().rfind("prefs.sqlite3.corrupt-", 0) == 0;
    EXPECT_TRUE(movedAside);
    EXPECT_EQ(th::test::StoredPref(dir / "data" / "prefs.sqlite3", "GameLaunchCount"), "1");
}

TEST_F(AppRun, ScreenshotOfFrameNIsAPng) {
    const fs::path png = dir / "out.png";
    // Mesa's software driver is unloaded at exit with a few allocations still held; the leak checker
    // cannot name their module then, so it stays off for this one run of a sanitizer build.
    const int rc =
        TidyhandExit({"--frames", "30", "--screenshot", png.string(), "--data-dir", (dir / "data").string()},
                     {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
    if (rc != 0 && !fs::exists(png)) GTEST_SKIP() << "no GL context on this machine (exit " << rc << ")";
    ASSERT_EQ(rc, 0);
    std::ifstream in(png, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_GT(fs::file_size(png), 1000u);
}
