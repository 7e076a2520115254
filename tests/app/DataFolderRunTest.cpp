// Two games on one data folder, and a game ended by a signal, as a player's machine sees them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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

std::string Contents(const fs::path& i_File) {
    std::ifstream in(i_File, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What the process waits on in the kernel ("wait_for_partner": opening a FIFO nobody reads).
std::string WaitChannel(pid_t i_Pid) {
    std::ifstream in("/proc/" + std::to_string(i_Pid) + "/wchan");
    std::string text;
    std::getline(in, text);
    return text;
}

// SIGTERM while the game is blocked opening a FIFO (the screenshot's file, which nobody reads):
// the open is interrupted, and the run ends through its quit hooks.
TEST(DataFolderRun, SigtermEndsAGameBlockedOnAFifoThroughItsQuitHooks) {
    th::test::TempDir dir;
    const fs::path fifo = dir / "shot.png", recording = dir / "run.rec";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const pid_t game = th::test::SpawnTidyhand(
        {"--frames", "10", "--screenshot", fifo.string(), "--record", recording.string(), "--data-dir",
         (dir / "data").string()},
        "/dev/null", (dir / "err").string(),
        {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_GT(game, 0);
    bool blocked = false;
    int status = 0;
    for (int i = 0; i < 600 && !blocked; ++i) { // at most 60 s
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (waitpid(game, &status, WNOHANG) == game)
            GTEST_SKIP() << "no GL context on this machine: " << Contents(dir / "err");
        blocked = WaitChannel(game) == "wait_for_partner";
    }
    if (!blocked) {
        kill(game, SIGKILL);
        waitpid(game, nullptr, 0);
        FAIL() << "the game did not reach the screenshot: " << Contents(dir / "err");
    }
    kill(game, SIGTERM);
    for (int i = 0; i < 100 && waitpid(game, &status, WNOHANG) == 0; ++i) // at most 10 s
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (waitpid(game, &status, WNOHANG) == 0) {
        kill(game, SIGKILL);
        waitpid(game, &status, 0);
        FAIL() << "SIGTERM did not end the game";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(Contents(dir / "err").find("cannot write screenshot '" + fifo.string() + "'"),
              std::string::npos)
        << Contents(dir / "err");
    EXPECT_EQ(LastLine(recording), "end 10") << "the quit path closes the recording";
}

// A link planted under the name of each file the game makes in its data folder: the game reports
// it, plays on, and neither the link nor the file it names changes.
TEST(DataFolderRun, ALinkPlantedForEachFileTheGameMakesIsReportedAndLeftAlone) {
    th::test::TempDir dir;
    const fs::path data = dir / "data";
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(data);
    fs::create_directories(elsewhere);
    const std::vector<std::string> names = {"tidyhand.lock",         "device-id",
                                            "prefs.sqlite3",         "prefs.sqlite3-wal",
                                            "prefs.sqlite3-shm",     "prefs.sqlite3-journal",
                                            "analytics.sqlite3",     "analytics.sqlite3-wal",
                                            "analytics.sqlite3-shm", "analytics.sqlite3-journal"};
    for (const std::string& name : names) {
        std::ofstream(elsewhere / name) << "not the game's: " << name << "\n";
        fs::create_symlink(elsewhere / name, data / name);
    }
    const auto run =
        th::test::RunTidyhand({"--headless", "--level", "1", "--frames", "240", "--data-dir", data.string()});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    for (const std::string& name : names) {
        ASSERT_TRUE(fs::is_symlink(data / name)) << name << " was replaced";
        EXPECT_EQ(fs::read_symlink(data / name), elsewhere / name) << name;
        EXPECT_EQ(Contents(elsewhere / name), "not the game's: " + name + "\n")
            << name << " was written through";
    }
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(elsewhere)) ++files;
    EXPECT_EQ(files, names.size()) << "something was made beside the targets";
    for (const char* name : {"tidyhand.lock", "device-id", "prefs.sqlite3", "analytics.sqlite3"})
        EXPECT_NE(run.Err.find((data / name).string()), std::string::npos) << name << " is not reported:\n"
                                                                           << run.Err;
    EXPECT_NE(run.Err.find("symbolic link"), std::string::npos) << run.Err;

    // Real stores whose journals are links: the stores say they cannot be written, the links stay.
    for (const char* store : {"prefs.sqlite3", "analytics.sqlite3"}) fs::remove(data / store);
    const auto fresh =
        th::test::RunTidyhand({"--headless", "--frames", "5", "--data-dir", (dir / "fresh").string()});
    ASSERT_EQ(fresh.Exit, 0) << fresh.Err;
    for (const char* store : {"prefs.sqlite3", "analytics.sqlite3"})
        fs::copy_file(dir / "fresh" / store, data / store);
    const auto again =
        th::test::RunTidyhand({"--headless", "--level", "1", "--frames", "240", "--data-dir", data.string()});
    EXPECT_EQ(again.Exit, 0) << again.Err;
    for (const std::string& name : names) {
        if (name.ends_with(".sqlite3")) continue;
        ASSERT_TRUE(fs::is_symlink(data / name)) << name << " was replaced";
        EXPECT_EQ(Contents(elsewhere / name), "not the game's: " + name + "\n")
            << name << " was written through";
    }
    EXPECT_NE(again.Err.find("preference store '" + (data / "prefs.sqlite3").string() + "' cannot be"),
              std::string::npos)
        << again.Err;
}

} // namespace
