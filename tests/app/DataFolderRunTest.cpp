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
#include "tests/support/StoredPrefs.h"
#include "tests/support/TempDir.h"

namespace {
namespace fs = std::filesystem;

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
        running = th::test::StoredPref(prefs, "GameLaunchCount") == "1";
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
    EXPECT_EQ(th::test::StoredPref(prefs, "GameLaunchCount"), "1");
    // The quit path ran: it closes the recording with its end line.
    EXPECT_EQ(LastLine(recording).rfind("end ", 0), 0u) << LastLine(recording);
}

} // namespace
