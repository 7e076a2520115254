// `tidyhand events` over logs the game wrote, and what a killed run leaves behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/EventsCommand.h"
#include "platform/sdk/analytics/AnalyticsLog.h"
#include "platform/sdk/analytics/AnalyticsLogReader.h"
#include "platform/sdk/analytics/FacebookClient.h"
#include "platform/sdk/analytics/GameAnalyticsClient.h"
#include "tests/app/TidyhandRun.h"
#include "tests/support/ScopedFileSystemUser.h"
#include "tests/support/StoredPrefs.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using th::test::RunTidyhand;

// ParseEventsOptions returns something that tests true only on failure, and then it holds the
// message. Parsed values go into the options passed in, so the table loop reads only the message
// and the last block reads only the values.
TEST(EventsOptions, BadValuesNameTheOption) {
    struct Case {
        std::vector<std::string> Args;
        const char* Error;
    } cases[] = {
        {{"--service", "twitter"}, "--service: unknown service 'twitter'"},
        {{"--service"}, "--service needs a name"},
        {{"--since", "-1"}, "--since needs a session number (0 or more), not '-1'"},
        {{"--since", "3x"}, "--since needs a session number (0 or more), not '3x'"},
        {{"--data-dir"}, "--data-dir needs a folder"},
        {{"--verbose"}, "events: unknown option '--verbose'"},
    };
    for (const Case& c : cases) {
        // Fresh options for each case, so nothing one command line set can reach the next.
        EventsOptions o;
        const auto error = ParseEventsOptions(c.Args, o);
        ASSERT_TRUE(error) << c.Args[0];
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: the message may go on after the expected words.
        EXPECT_EQ(error->rfind(c.Error, 0), 0u) << *error;
    }
    EventsOptions o;
    EXPECT_FALSE(ParseEventsOptions({"--service", "appmetrica", "--since", "2", "--json", "--check"}, o));
    EXPECT_EQ(o.Service, th::eAnalyticsService::AppMetrica);
    EXPECT_EQ(o.Since, 2);
    EXPECT_TRUE(o.Json && o.Check);
}

using th::test::Count;

// 300 frames: the loading scene, the game scene, and the launch report two seconds into it.
TEST(EventsCommand, ListsAGameRunAndChecksItThenFlagsBrokenNames) {
    th::test::TempDir dir;
    const std::string data = (dir / "data").string();
    ASSERT_EQ(RunTidyhand({"--headless", "--frames", "300", "--data-dir", data}).Exit, 0);
    const auto table = RunTidyhand({"events", "--data-dir", data});
    ASSERT_EQ(table.Exit, 0) << table.Err;
    // The spaces on both sides make this match a whole column. The other service's row has a colon
    // after the same word, so it is not counted here but by the next line.
    EXPECT_EQ(Count(table.Out, " LogAppLaunchEvent "), 1) << table.Out;
    EXPECT_EQ(Count(table.Out, "LogAppLaunchEvent:GameLaunchCount:1"), 1) << table.Out;
    EXPECT_EQ(Count(table.Out, " app_launch "), 1) << table.Out;
    // The game's own rows must pass the check with exit code 0. The same command gives 1 further
    // down, once two bad names are in the log.
    const auto check = RunTidyhand({"events", "--data-dir", data, "--check"});
    EXPECT_EQ(check.Exit, 0) << check.Out;

    {
        // Opens the same file the game wrote. The block closes the clients and then the log before
        // the next command reads it.
        th::AnalyticsLog log(dir / "data" / th::AnalyticsLog::k_FileName);
        th::FacebookClient fb(log, nullptr);
        th::GameAnalyticsClient ga(log, nullptr);
        // This name is 47 characters long, which the check reports as name_length. The slash in
        // the design event below is what it reports as part_characters.
        fb.LogAppEvent("a_name_that_is_far_longer_than_forty_characters", std::nullopt, {});
        ga.AddDesignEvent("Level:Started/Now");
    }
    const auto flagged = RunTidyhand({"events", "--data-dir", data, "--check"});
    EXPECT_EQ(flagged.Exit, 1);
    // Exactly two: one for each bad name, and still none for the rows of the 300-frame run.
    EXPECT_EQ(Count(flagged.Out, " warning "), 2) << flagged.Out;
    EXPECT_NE(flagged.Out.find("name_length"), std::string::npos);
    EXPECT_NE(flagged.Out.find("part_characters"), std::string::npos);
    // The game run was session 1 and reopening the log above began session 2, so its own launch
    // row, which is also in this service's table, is filtered out. The warning is printed here
    // without --check.
    const auto json =
        RunTidyhand({"events", "--data-dir", data, "--service", "gameanalytics", "--since", "2", "--json"});
    ASSERT_EQ(json.Exit, 0);
    EXPECT_EQ(Count(json.Out, "\n"), 2) << json.Out; // the design event and its warning
    EXPECT_NE(json.Out.find(R"("service":"gameanalytics","kind":"design","name":"Level:Started/Now")"),
              std::string::npos)
        << json.Out;
}

TEST(EventsCommand, AMissingLogIsAClearErrorAndCreatesNothing) {
    th::test::TempDir dir;
    const auto run = RunTidyhand({"events", "--data-dir", (dir / "none").string()});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_NE(run.Err.find("no analytics log at"), std::string::npos) << run.Err;
    // Reading must not create the database or its folder, or a mistyped path would leave an empty
    // log behind.
    EXPECT_FALSE(fs::exists(dir / "none"));
}

// The bot plays four levels with ads that fill; a remote configuration asks for an interstitial at
// every level end from level 1 on, so the pacing allows some within the run.
TEST(EventsCommand, FourAutoplayedLevelsReachEveryServiceWithTheInterstitialsWatched) {
    th::test::TempDir dir;
    const std::string data = (dir / "data").string();
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the game starts.
    std::ofstream(dir / "rc.json") << R"({"InterstitialMinLevel": 1, "InterstitialLevelCompleteCounter": 1})";
    const auto play =
        RunTidyhand({"--headless", "--autoplay", "--levels", "4", "--ads", "fill=1,latency=0.2,autoclose=1",
                     "--remote-config", (dir / "rc.json").string(), "--data-dir", data});
    ASSERT_EQ(play.Exit, 0) << play.Err;
    // Lists one service's rows. It uses EXPECT because ASSERT returns without a value, which a
    // lambda returning text cannot do.
    auto service = [&](const char* i_Name) {
        const auto run = RunTidyhand({"events", "--data-dir", data, "--service", i_Name});
        EXPECT_EQ(run.Exit, 0) << run.Err;
        return run.Out;
    };
    const std::string fb = service("facebook"), ga = service("gameanalytics"), af = service("appsflyer"),
                      am = service("appmetrica");
    EXPECT_EQ(Count(fb, " LogAppLaunchEvent "), 1);
    EXPECT_EQ(Count(ga, " LogAppLaunchEvent:GameLaunchCount:1 "), 1);
    EXPECT_EQ(Count(af, " app_launch "), 1);
    for (int level = 1; level <= 4; ++level) {
        const std::string id = std::to_string(level);
        // The closing quote and brace end the number, and the start and the completion of a level
        // both carry these same parameters, hence 2.
        EXPECT_EQ(Count(fb, R"({"LevelId":")" + id + R"(")"), 2) << "started and completed, level " << id;
        // Level numbers are padded to two digits, as in Start:01. The fixed 0 in the search holds
        // only up to level 9.
        EXPECT_EQ(Count(ga, " Start:0" + id + " "), 1) << id;
        EXPECT_EQ(Count(ga, " Complete:0" + id + " "), 1) << id;
        // The brace straight after the number keeps this from matching the finish row, where a
        // comma and the result follow.
        EXPECT_EQ(Count(am, R"({"level":)" + id + "}"), 1) << "level_start " << id;
        EXPECT_EQ(Count(am, R"({"level":)" + id + R"(,"result":"win"})"), 1) << "level_finish " << id;
    }
    // Pacing decides how many interstitials fit in the run, so no number is fixed here. The game's
    // own stored total is the reference the four services are compared with.
    const int watched = std::atoi(
        th::test::StoredPref(dir / "data" / "prefs.sqlite3", "TotalInterstitialsWatched", "0").c_str());
    // Without this, a run that showed no interstitial would pass the comparisons below as 0 equals
    // 0.
    EXPECT_GE(watched, 1);
    EXPECT_EQ(Count(fb, R"({"interstitial":"true")"), watched) << fb;
    EXPECT_EQ(Count(ga, " ad_show:interstitial:true "), watched);
    EXPECT_EQ(Count(af, " ad_intersititial "), watched);
    EXPECT_EQ(Count(am, R"("ad_type":"interstitial")"), watched);
    const auto check = RunTidyhand({"events", "--data-dir", data, "--check"});
    EXPECT_EQ(check.Exit, 0) << check.Out;
}

// Returns all the text written to the file and closes it, so the caller must not use the handle
// again. It rewinds first because the writer left the position at the end.
std::string Slurp(std::FILE* i_File) {
    std::rewind(i_File);
    std::string text;
    // The character is kept as an int so that EOF stays distinct from a byte of value 255.
    for (int c; (c = std::fgetc(i_File)) != EOF;) text += static_cast<char>(c);
    std::fclose(i_File);
    return text;
}

// Another user's log: it may be read, but its folder not written, so SQLite cannot put the files it
// reads a write-ahead log through beside it. Read once as the game left it, and once with rows that
// are still only in the log's write-ahead file.
TEST(EventsCommand, ReadsALogWhoseFolderItCannotWrite) {
    th::test::TempDir dir;
    const fs::path data = dir / "data";
    fs::create_directory(data);
    const fs::path file = data / th::AnalyticsLog::k_FileName;
    {
        th::AnalyticsLog log(file);
        th::FacebookClient(log, nullptr).LogAppEvent("written_by_the_game", std::nullopt, {});
    }
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    // The temporary folder gets mode 755: other users must be able to pass through it to reach the
    // data folder, while the owner can still change it. The data folder itself gets 555 below.
    fs::permissions(dir.Path(), readOnly | fs::perms::owner_write);
    for (bool rowInLog : {false, true}) {
        SCOPED_TRACE(rowInLog ? "a row only in the write-ahead log" : "as the game left it");
        // The pass before left the folder read-only, and the insert needs to write in it.
        fs::permissions(data, fs::perms::owner_all);
        if (rowInLog) {
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            // Closing the last connection would normally move the rows into the main file and
            // delete the write-ahead file. This setting stops that, so the new row stays only in
            // the write-ahead file.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_exec(db,
                         "INSERT INTO facebook(session, seq, time, kind, name, params) "
                         "VALUES(1, 9, 0, 'event', 'only_in_the_wal', '{}')",
                         nullptr, nullptr, nullptr);
            sqlite3_close(db);
            // Without this index file a reader would have to create one beside the log, which the
            // folder's mode forbids.
            fs::remove(file.string() + "-shm");
            // Proves the row is still in the write-ahead file; otherwise this pass would only
            // repeat the first.
            ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
        }
        fs::permissions(data, readOnly);
        EventsOptions options;
        options.DataDir = data.string();
        // Both streams are opened before the user changes, so capturing the output does not depend
        // on the other user's rights.
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        int exit = -1;
        {
            // The command is called in this process, so it runs under the other user for just this
            // block; the cleanup after it has the test's own rights again.
            th::test::ScopedFileSystemUser nobody;
            exit = RunEvents(options, out, err);
        }
        const std::string printed = Slurp(out), complaint = Slurp(err);
        EXPECT_EQ(exit, 0) << complaint;
        EXPECT_EQ(complaint, "");
        EXPECT_EQ(Count(printed, " written_by_the_game "), 1) << printed;
        EXPECT_EQ(Count(printed, " only_in_the_wal "), rowInLog ? 1 : 0) << printed;
    }
    // Gives write access back so that the temporary folder can be emptied and removed.
    fs::permissions(data, fs::perms::owner_all);
}

// The first column of the first row as text, or SQLite's message when there is none. Opening
// read-only keeps a poll from creating a database the game has not made yet.
std::string Query(const fs::path& i_Db, const char* i_Sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(i_Db.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    std::string out = "<error>";
    if (sqlite3_prepare_v2(db, i_Sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    else
        out = sqlite3_errmsg(db);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

// The game is killed once its log has rows; the log stays a sound database and the progress stays.
TEST(EventsCommand, SigkillMidRunLeavesBothDatabasesSound) {
    th::test::TempDir dir;
    const fs::path log = dir / "data" / th::AnalyticsLog::k_FileName;
    const fs::path prefs = dir / "data" / "prefs.sqlite3";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child leaves with _exit so that it runs none of the test's destructors, which would
        // include the temporary folder's.
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
        std::string data = (dir / "data").string();
        std::vector<std::string> args{TH_TIDYHAND_EXE, "--headless", "--data-dir", data};
        std::vector<char*> argv;
        // The pointers lead into the strings of args, which must stay unchanged until execv; the
        // null pointer marks the end of the list.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    bool rows = false;
    for (int i = 0; i < 600 && !rows; ++i) { // at most 60 s
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // An error message such as "no such table: facebook" turns into 0, so a log that is not
        // ready simply means another wait.
        rows = fs::exists(log) && std::atoi(Query(log, "SELECT count(*) FROM facebook").c_str()) >= 2;
    }
    // Killed and waited for before any assertion can end the test, so no game process is left
    // running on failure.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(rows) << "the game wrote no analytics rows in time";
    // True only if the signal ended the game; had it finished by itself, the test would not have
    // covered a kill.
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Query(log, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(Query(prefs, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(Query(prefs, "SELECT value FROM prefs WHERE key = 'GameLaunchCount'"), "1");
    const auto listed = RunTidyhand({"events", "--data-dir", (dir / "data").string()});
    EXPECT_EQ(listed.Exit, 0) << listed.Err;
}

} // namespace
