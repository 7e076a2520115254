// Recorded sessions and the state hash, through the program: the same run twice, and a recorded
// run and its replay, print the same hash; a damaged recording is refused by name and frame.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/GameSession.h"
#include "tests/app/TidyhandRun.h"
#include "tests/support/TempDir.h"

namespace {

using th::test::RunTidyhand;

// The hash line's first value, or "" when the run printed none.
std::string HashOf(const th::test::TidyhandRun& i_Run) {
    const std::string tag = "state hash ";
    const auto at = i_Run.Out.find(tag);
    return at == std::string::npos ? "" : i_Run.Out.substr(at + tag.size(), 16);
}

} // namespace

// The bot plays level 1 and records its touches: the same run again, and the recording replayed
// without the bot, reach the same state; a touch moved in the recording reaches another.
TEST(RecordReplay, AutoplayTwiceItsReplayAndAReplayWithOneFrameChanged) {
    th::test::TempDir dir;
    const std::string rec = (dir / "run.rec").string(), changed = (dir / "changed.rec").string();
    auto run = [&](const std::string& i_Data, std::vector<std::string> i_More) {
        std::vector<std::string> args = {"--headless", "--print-state-hash", "--data-dir",
                                         (dir / i_Data).string()};
        args.insert(args.end(), i_More.begin(), i_More.end());
        return RunTidyhand(args);
    };
    const auto first = run("a", {"--autoplay", "--levels", "1", "--record", rec});
    ASSERT_EQ(first.Exit, 0) << first.Err;
    ASSERT_EQ(HashOf(first).size(), 16u) << first.Out;
    EXPECT_NE(first.Out.find("level 1: "), std::string::npos) << first.Out;
    EXPECT_EQ(HashOf(run("b", {"--autoplay", "--levels", "1"})), HashOf(first));
    const auto replay = run("c", {"--replay", rec});
    EXPECT_EQ(replay.Exit, 0) << replay.Err;
    EXPECT_EQ(HashOf(replay), HashOf(first));

    // Move the thumb of three frames while it steers, halfway through the recording (three: a
    // frame without a physics step does not move the cleaner).
    std::ifstream in(rec);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::size_t at = lines.size() / 2;
    while (at + 2 < lines.size() && lines[at].find(" D 1") == std::string::npos) ++at;
    ASSERT_LT(at + 2, lines.size()) << "no steering frame after the middle";
    for (std::size_t i = at; i < at + 3; ++i) {
        std::istringstream f(lines[i]);
        std::string seconds, x, y, rest;
        f >> seconds >> x >> y;
        std::getline(f, rest);
        lines[i] = seconds + " " + std::to_string(std::stof(x) - 60) + " " + y + rest;
    }
    std::ofstream out(changed);
    for (const auto& l : lines) out << l << "\n";
    out.close();
    // Both replays stop half a second after that frame: by the level's end the cleaner may have
    // made up for one moved touch, and the level that follows starts the same.
    const std::string stop = std::to_string(at - 1 + 30); // lines 0 and 1 are the header and screen
    const auto same = run("e", {"--replay", rec, "--frames", stop});
    const auto other = run("d", {"--replay", changed, "--frames", stop});
    EXPECT_EQ(other.Exit, 0) << other.Err;
    EXPECT_EQ(HashOf(same).size(), 16u) << same.Out;
    EXPECT_NE(HashOf(other), HashOf(same)) << "frame " << at << " changed: " << lines[at];
    EXPECT_EQ(HashOf(other).size(), 16u);
}

TEST(RecordReplay, AWindowedRecordingReplaysHeadlessToTheSameState) {
    th::test::TempDir dir;
    const std::string rec = (dir / "window.rec").string();
    const auto windowed = RunTidyhand(
        {"--frames", "60", "--record", rec, "--print-state-hash", "--data-dir", (dir / "a").string()},
        {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_EQ(windowed.Exit, 0) << windowed.Err;
    if (windowed.Err.find("running headless") != std::string::npos) GTEST_SKIP() << "no GL context here";
    // Real frame times vary from run to run; the replay steps by the recorded ones.
    const auto replay = RunTidyhand(
        {"--headless", "--replay", rec, "--print-state-hash", "--data-dir", (dir / "b").string()});
    ASSERT_EQ(replay.Exit, 0) << replay.Err;
    EXPECT_EQ(HashOf(replay), HashOf(windowed));
}

TEST(RecordReplay, ADamagedRecordingIsRefusedNamingTheFileAndTheFrame) {
    th::test::TempDir dir;
    const std::string rec = (dir / "bad.rec").string();
    std::ofstream(rec) << "tidyhand-input 1\nscreen 540 960 160\n0.016 1 2 - 0\n0.016 1 2 DQ 1\nend 2\n";
    const auto run = RunTidyhand({"--headless", "--replay", rec, "--data-dir", (dir / "d").string()});
    EXPECT_NE(run.Exit, 0);
    EXPECT_NE(run.Err.find("input recording '" + rec + "': frame 2 (line 4): the pointer state 'DQ'"),
              std::string::npos)
        << run.Err;
    EXPECT_FALSE(std::filesystem::exists(dir / "d" / "prefs.sqlite3")) << "refused before the game started";
}

TEST(RecordReplay, AReproducibleRunLoadsScenesByObjectCountNotByTheClock) {
    th::test::TempDir dir;
    for (auto set :
         {+[](AppOptions& o) { o.PrintStateHash = true; }, +[](AppOptions& o) { o.Record = "run.rec"; }}) {
        AppOptions o;
        o.Headless = true;
        o.DataDir = (dir / "data").string();
        set(o);
        if (!o.Record.empty()) o.Record = (dir / o.Record).string();
        GameSession game(o);
        // A wall-clock budget would let a slow machine take more frames to bring the game scene in.
        EXPECT_LE(game.Engine().BackgroundLoadBudget().MillisecondsPerFrame, 0.f);
        EXPECT_GT(game.Engine().BackgroundLoadBudget().ObjectsPerFrame, 0);
        game.Quit();
    }
}

// A recording that fills the disk is reported at its first failed frame; the bot's summary still
// comes, and the run that lost its recording does not succeed.
TEST(RecordReplay, ARecordingOnAFullDiskIsReportedAtOnceAndTheSummaryIsStillPrinted) {
    th::test::TempDir dir;
    const auto run = RunTidyhand({"--headless", "--autoplay", "--frames", "120", "--record", "/dev/full",
                                  "--data-dir", (dir / "data").string()});
    EXPECT_EQ(run.Exit, 1) << run.Err;
    EXPECT_NE(
        run.Err.find("input recording '/dev/full' cannot be written at frame 1 (No space left on device)"),
        std::string::npos)
        << run.Err;
    EXPECT_EQ(run.Err.find("cannot be written ("), std::string::npos) << "reported once: " << run.Err;
    EXPECT_NE(run.Out.find("autoplay: 0 levels completed"), std::string::npos) << run.Out;
}

// A FIFO named as the recording to play or to write is refused at once: nothing waits for a
// writer or a reader that never comes.
TEST(RecordReplay, AFifoToReplayOrToRecordIsRefusedAtOnce) {
    th::test::TempDir dir;
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto replay = RunTidyhand({"--headless", "--replay", fifo, "--data-dir", (dir / "a").string()});
    EXPECT_EQ(replay.Exit, 1);
    EXPECT_NE(replay.Err.find("input recording '" + fifo + "' is not a regular file"), std::string::npos)
        << replay.Err;
    const auto record =
        RunTidyhand({"--headless", "--frames", "5", "--record", fifo, "--data-dir", (dir / "b").string()});
    EXPECT_EQ(record.Exit, 1);
    EXPECT_NE(record.Err.find("input recording '" + fifo + "': cannot be created"), std::string::npos)
        << record.Err;
}

// A run recorded on one screen shape replays on it, whatever --size and --safe-area say then.
TEST(RecordReplay, TheRecordingsScreenWinsOverTheScreenOptions) {
    th::test::TempDir dir;
    const std::string file = (dir / "tall.rec").string();
    {
        AppOptions o;
        o.Headless = true;
        o.Scene = "Game";
        o.DataDir = (dir / "a").string();
        o.Width = 1125, o.Height = 2436, o.Dpi = 458, o.SafeArea = {132, 102, 0, 0};
        o.Record = file;
        GameSession game(o);
        for (int i = 0; i < 5; ++i) game.Frame();
        game.Quit();
    }
    AppOptions o;
    o.Headless = true;
    o.Scene = "Game";
    o.DataDir = (dir / "b").string();
    o.Width = 1280, o.Height = 720, o.SafeArea = {0, 0, 40, 40};
    o.Replay = file;
    GameSession game(o);
    game.Frame();
    const th::Screen& s = *game.Engine().FindSystem<th::Screen>();
    EXPECT_EQ(s.Width, 1125);
    EXPECT_EQ(s.Height, 2436);
    EXPECT_EQ(s.Dpi, 458);
    EXPECT_EQ(s.SafeArea, (th::ScreenInsets{132, 102, 0, 0}));
}
