// A bot run on a small file system that the game's own analytics log fills: the log stops at its
// free-space floor and says so once, and every level the bot completes is in the progress store.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/sdk/analytics/AnalyticsLog.h"
#include "platform/sdk/analytics/AnalyticsLogReader.h"
#include "tests/app/TidyhandRun.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/StoredPrefs.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using th::test::Count;

TEST(FillingDiskRun, TheAnalyticsLogStopsAtItsFloorAndEveryCompletedLevelIsStored) {
    th::test::TempDir dir;
    const fs::path disk = dir / "disk";
    th::test::SmallDisk mounted(disk, "8m");
    if (!mounted.Error().empty())
        GTEST_SKIP() << "cannot mount a small file system here: " << mounted.Error();
    const fs::path data = disk / "data";
    fs::create_directory(data);
    // Another program's file leaves the log's floor and 700 KiB: about 470 KB for the room the
    // store takes at open, the rest the log's rows of a few levels (its write-ahead log grows by
    // about 36 KB a level).
    ASSERT_TRUE(mounted.FillLeaving(th::AnalyticsLog::k_DefaultFreeFloor + (700u << 10)));

    constexpr int k_Levels = 6;
    const auto run = th::test::RunTidyhand(
        {"--headless", "--autoplay", "--levels", std::to_string(k_Levels), "--data-dir", data.string()});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(Count(run.Out, "autoplay: " + std::to_string(k_Levels) + " levels completed"), 1) << run.Out;
    EXPECT_EQ(th::test::StoredPref(data / "prefs.sqlite3", "HighScoreLevel"), std::to_string(1 + k_Levels));
    EXPECT_EQ(Count(run.Err, "stops writing for this run"), 1) << run.Err;
    EXPECT_EQ(Count(run.Err, "analytics log"), 1) << run.Err;
    EXPECT_EQ(Count(run.Err, "preference store"), 0) << run.Err;
    // It logged the first levels until the floor, then gave its write-ahead log back.
    int logged = 0;
    for (const th::AnalyticsLogRow& r : th::AnalyticsLogReader(data / th::AnalyticsLog::k_FileName)
                                            .Rows(th::eAnalyticsService::GameAnalytics))
        logged += r.Name.rfind("LevelCompleted", 0) == 0 ? 1 : 0;
    EXPECT_GE(logged, 1);
    EXPECT_LT(logged, k_Levels);
    EXPECT_GT(mounted.FreeBytes(), th::AnalyticsLog::k_DefaultFreeFloor - (512u << 10));
}

} // namespace
