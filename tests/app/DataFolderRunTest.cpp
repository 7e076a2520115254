// Two games on one data folder, and a game ended by a signal, as a player's machine sees them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/app/TidyhandRun.h"
#include "tests/support/TempDir.h"

namespace {
namespace fs = std::filesystem;

std::string LaunchCount(const fs::path& i_Db) {
    sqlite3* db = nullptr;
    std::string out = "<missing>";
    if (sqlite3_open_v2(i_Db.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'GameLaunchCount'", -1, &st, nullptr);
        if (st && sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

std::string LastLine(const fs::path& i_File) {
    std::ifstream in(i_File);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

TEST(DataFolderRun, ASecondGameIsRefusedAndSigtermEndsTheFirstLikeClosingItsWindow) {
    th::test::TempDir dir;
    const fs::path data = dir / "data";
    const fs::path prefs = data / "prefs.sqlite3";
    const fs::path recording = dir / "run.rec";
    const pid_t first =
        th::test::SpawnTidyhand({"--headless", "--data-dir", data.string(), "--record", recording.string()},
                                "/dev/null", (dir / "first.err").string());
    ASSERT_GT(first, 0);
    // The launch is counted once the first game holds the folder and has its store open.
    bool running = false;
    for (int i = 0; i < 600 && !running; ++i) { // at most 60 s
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        running = LaunchCount(prefs) == "1";
    }
    ASSERT_TRUE(running) << "the first game did not start in time";

    const auto second = th::test::RunTidyhand({"--headless", "--frames", "5", "--data-dir", data.string()});
    EXPECT_NE(second.Exit, 0);
    EXPECT_NE(
        second.Err.find("the data folder '" + data.string() + "' is in use by another running tidyhand"),
        std::string::npos)
        << second.Err;

    kill(first, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(LaunchCount(prefs), "1");
    // The quit path ran: it closes the recording with its end line.
    EXPECT_EQ(LastLine(recording).rfind("end ", 0), 0u) << LastLine(recording);
}

} // namespace
