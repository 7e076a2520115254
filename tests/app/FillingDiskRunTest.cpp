// A bot run on a small file system that the game's own analytics log fills: the log stops at its
// free-space floor and says so once, and every level the bot completes is in the progress store.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/sdk/analytics/AnalyticsLog.h"
#include "platform/sdk/analytics/AnalyticsLogReader.h"
#include "tests/app/TidyhandRun.h"
#include "tests/support/StoredPrefs.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::uint64_t FreeBytes(const fs::path& i_Folder) {
    struct statvfs s {};
    return statvfs(i_Folder.c_str(), &s) == 0 ? static_cast<std::uint64_t>(s.f_bavail) * s.f_frsize : 0;
}

using th::test::Count;

// A tmpfs of its own for the test's lifetime (root only: elsewhere the test is skipped).
class SmallDisk {
public:
    explicit SmallDisk(fs::path i_Folder) : m_Folder(std::move(i_Folder)) {
        fs::create_directory(m_Folder);
        if (mount("th-small-disk", m_Folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, "size=8m") !=
            0)
            m_Error = std::strerror(errno);
    }
    ~SmallDisk() {
        if (m_Error.empty()) umount2(m_Folder.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    const std::string& Error() const { return m_Error; }

private:
    fs::path m_Folder;
    std::string m_Error;
};

TEST(FillingDiskRun, TheAnalyticsLogStopsAtItsFloorAndEveryCompletedLevelIsStored) {
    th::test::TempDir dir;
    const fs::path disk = dir / "disk";
    SmallDisk mounted(disk);
    if (!mounted.Error().empty())
        GTEST_SKIP() << "cannot mount a small file system here: " << mounted.Error();
    const fs::path data = disk / "data";
    fs::create_directory(data);
    // Another program's file leaves the log's floor and 200 KiB: the log's rows of a few levels
    // (about 36 KB of its write-ahead log a level).
    const std::uint64_t leave = th::AnalyticsLog::k_DefaultFreeFloor + (200u << 10);
    const int filler = open((disk / "filler").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(filler, 0);
    ASSERT_EQ(posix_fallocate(filler, 0, static_cast<off_t>(FreeBytes(disk) - leave)), 0);
    close(filler);

    constexpr int k_Levels = 12;
    const auto run = th::test::RunTidyhand(
        {"--headless", "--autoplay", "--levels", std::to_string(k_Levels), "--data-dir", data.string()});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(Count(run.Out, "autoplay: " + std::to_string(k_Levels) + " levels completed"), 1) << run.Out;
    EXPECT_EQ(th::test::StoredPref(data / "prefs.sqlite3", "HighScoreLevel"), std::to_string(1 + k_Levels));
    EXPECT_EQ(Count(run.Err, "stops writing for this run"), 1) << run.Err;
    EXPECT_EQ(Count(run.Err, "analytics log"), 1) << run.Err;
    EXPECT_EQ(Count(run.Err, "preference store"), 0) << run.Err;
    // It wrote until the floor, then gave its write-ahead log back.
    EXPECT_FALSE(th::AnalyticsLogReader(data / th::AnalyticsLog::k_FileName).Rows().empty());
    EXPECT_GT(FreeBytes(disk), th::AnalyticsLog::k_DefaultFreeFloor - (512u << 10));
}

} // namespace
