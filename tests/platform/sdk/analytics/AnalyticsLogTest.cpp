/*
 * Checks the SQLite analytics log from Write to the rows that AnalyticsLogReader gets back from
 * the file. Written rows wait in a queue until they reach the database, so the tests call Flush,
 * or close the log, before they look at its state or its rows. Beyond the normal path they cover a
 * full queue, a damaged file, a path that can't be opened, a lock held by another program and a
 * disk running out of space. Each test works in its own temporary folder and shares nothing with
 * the others.
 */
#include "platform/sdk/analytics/AnalyticsLog.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/sdk/analytics/AnalyticsLogReader.h"
#include "platform/sdk/analytics/AnalyticsSdk.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SqliteSleeps.h"
#include "tests/support/TempDir.h"

namespace th {
namespace {

// Kind and time are fixed; 1.25 is exact in binary, so it survives storage without rounding.
AnalyticsRecord Row(eAnalyticsService i_Service, std::string i_Name, AnalyticsParams i_Params = {}) {
    return {i_Service, eAnalyticsRecordKind::Event, 1.25, std::move(i_Name), std::move(i_Params)};
}

std::vector<std::string> Names(const std::vector<AnalyticsLogRow>& i_Rows) {
    std::vector<std::string> out;
    for (const AnalyticsLogRow& r : i_Rows) out.push_back(r.Name);
    return out;
}

using Strings = std::vector<std::string>;

TEST(AnalyticsLog, RowsComeBackInWriteOrderAcrossTablesAndSessions) {
    test::TempDir dir;
    const auto file = dir / AnalyticsLog::k_FileName;
    {
        AnalyticsLog log(file);
        log.Flush();
        EXPECT_EQ(log.Session(), 1);
        // Pasted into a statement, this text would end the string and drop the table. Getting it
        // back unchanged shows that it is stored as data.
        log.Write(
            Row(eAnalyticsService::Facebook, "first", {{"k", std::string("'); DROP TABLE facebook; --")}}));
        log.Write(Row(eAnalyticsService::AppMetrica, "second", {{"level", std::int64_t{3}}}));
        // No flush follows: closing the log at the end of the block must write what is still
        // queued.
        log.Write(Row(eAnalyticsService::Facebook, "third"));
    }
    {
        AnalyticsLog log(file);
        log.Flush();
        EXPECT_EQ(log.Session(), 2);
        log.Write(Row(eAnalyticsService::GameAnalytics, "later"));
        log.Flush();
        // Readable while the writer still has it open.
        AnalyticsLogReader reader(file);
        // Facebook's rows surround the AppMetrica one, so reading service by service would give
        // the wrong order.
        EXPECT_EQ(Names(reader.Rows()), (Strings{"first", "second", "third", "later"}));
        // The second argument narrows the rows to one session.
        EXPECT_EQ(Names(reader.Rows(std::nullopt, 2)), Strings{"later"});
        EXPECT_EQ(Names(reader.Rows(eAnalyticsService::Facebook)), (Strings{"first", "third"}));
        const auto rows = reader.Rows();
        EXPECT_EQ(rows[0].Params, R"({"k":"'); DROP TABLE facebook; --"})");
        EXPECT_EQ(rows[1].Service, eAnalyticsService::AppMetrica);
        EXPECT_EQ(rows[1].Kind, "event");
        EXPECT_DOUBLE_EQ(rows[1].Time, 1.25);
        EXPECT_EQ(rows[3].Session, 2);
    }
}

TEST(AnalyticsLog, AFullQueueDropsTheOldestAndCountsThem) {
    test::TempDir dir;
    const auto file = dir / AnalyticsLog::k_FileName;
    {
        // Without a worker nothing leaves the queue before Flush, so the outcome is fixed: five
        // rows into three places push out "a" and "b".
        AnalyticsLog log(file, {.Capacity = 3, .StartWorker = false});
        for (const char* n : {"a", "b", "c", "d", "e"}) log.Write(Row(eAnalyticsService::AppsFlyer, n));
        EXPECT_EQ(log.Dropped(), 2u);
        log.Flush();
    }
    AnalyticsLogReader reader(file);
    EXPECT_EQ(Names(reader.Rows()), (Strings{"c", "d", "e"}));
    ASSERT_EQ(reader.Sessions().size(), 1u);
    // The count is also stored with the session, so a reader sees it after the log has closed.
    EXPECT_EQ(reader.Sessions()[0].Dropped, 2);
}

TEST(AnalyticsLog, ADamagedFileIsMovedAsideAndAFreshLogStarts) {
    // Declared before the log and so destroyed after it, which closes the database before the
    // folder goes.
    test::TempDir dir;
    const auto file = dir / AnalyticsLog::k_FileName;
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the log opens the file.
    std::ofstream(file) << "this is not a database, just some bytes that are long enough to matter";
    AnalyticsLog log(file);
    log.Flush();
    ASSERT_TRUE(log.IsOpen());
    EXPECT_TRUE(log.WasRecovered());
    EXPECT_NE(log.Problem().find("damaged"), std::string::npos) << log.Problem();
    EXPECT_TRUE(std::filesystem::exists(log.MovedAsidePath()));
    // The file moved aside must still hold the original bytes.
    std::ifstream kept(log.MovedAsidePath());
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text.substr(0, 15), "this is not a d");
    log.Write(Row(eAnalyticsService::Facebook, "after"));
    log.Flush();
    EXPECT_EQ(Names(AnalyticsLogReader(file).Rows()), Strings{"after"});
}

TEST(AnalyticsLog, AnUnopenableFileDropsRowsAndSaysWhy) {
    test::TempDir dir;
    // The parent folder doesn't exist and the log doesn't create it, so there is no place for the
    // file.
    AnalyticsLog log(dir / "missing-folder" / AnalyticsLog::k_FileName);
    log.Flush();
    EXPECT_EQ(log.State(), AnalyticsLog::eState::Unusable);
    EXPECT_NE(log.Problem().find("cannot be used"), std::string::npos) << log.Problem();
    log.Write(Row(eAnalyticsService::Facebook, "lost"));
    log.Flush();
    // Rows written to an unusable log are counted as dropped, not kept for later.
    EXPECT_EQ(log.Dropped(), 1u);
}

// Another program holds a lock on the log while the game starts and plays: no SQLite call waits for
// it (not the start, not a frame's write, not a flush at quit), the rows are kept, and they are all
// written once the lock goes.
TEST(AnalyticsLog, ALockedLogStallsNothingKeepsItsRowsAndWritesThemOnceFree) {
    struct Lock {
        const char* Name;
        const char* Journal;
        const char* Begin; // what the other program holds
    } locks[] = {
        {"a writer in the write-ahead log", "PRAGMA journal_mode=WAL", "BEGIN IMMEDIATE"},
        {"an exclusive lock in the rollback journal", "PRAGMA journal_mode=DELETE", "BEGIN EXCLUSIVE"},
    };
    for (const Lock& l : locks) {
        SCOPED_TRACE(l.Name);
        test::TempDir dir;
        const auto file = dir / AnalyticsLog::k_FileName;
        // The temporary log opens, flushes and closes within this statement, leaving the sessions
        // table that the insert below needs.
        AnalyticsLog(file).Flush(); // the log of an earlier run: session 1
        sqlite3* other = nullptr;
        sqlite3_open(file.c_str(), &other);
        ASSERT_EQ(sqlite3_exec(other, l.Journal, nullptr, nullptr, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, l.Begin, nullptr, nullptr, nullptr), SQLITE_OK);
        // Gives the other program an uncommitted change to hold. Its row becomes the second
        // session, and this run's makes the third.
        ASSERT_EQ(
            sqlite3_exec(other, "INSERT INTO sessions(started) VALUES('other')", nullptr, nullptr, nullptr),
            SQLITE_OK);

        // Set up before the engine and its log exist, so that a wait during opening is counted
        // too.
        test::SqliteSleeps sleeps;
        test::LogCapture reports;
        {
            Engine engine;
            // The cast holds because the sink is the very log passed in here. The SDK takes
            // ownership of it, so the reference is good only until the engine goes at the end of
            // the block.
            AnalyticsLog& log = static_cast<AnalyticsLog&>(
                engine.AddSystem<AnalyticsSdk>(engine, std::make_unique<AnalyticsLog>(file)).Sink());
            for (int frame = 0; frame < 120; ++frame) {
                engine.Step(1.f / 60);
                log.Write(Row(eAnalyticsService::GameAnalytics, "frame_" + std::to_string(frame)));
                // The lock lasts through frames 0 to 59, so 60 rows are queued when it goes.
                if (frame == 59) {
                    log.Flush(); // as at a quit: one try, no wait
                    EXPECT_EQ(log.State(), AnalyticsLog::eState::Locked);
                    EXPECT_NE(log.Problem().find("locked by another program"), std::string::npos);
                    // Ends the lock and keeps the other program's session row.
                    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
                    sqlite3_close(other);
                }
            }
            log.Flush();
            EXPECT_EQ(log.State(), AnalyticsLog::eState::Open);
            EXPECT_EQ(log.Problem(), "");
            EXPECT_EQ(log.Dropped(), 0u);
        }
        EXPECT_EQ(sleeps.Count(), 0) << "an SQLite call waited for the lock";
        // One error for the whole locked spell, however many tries failed, and one warning when
        // writing resumes.
        EXPECT_EQ(reports.Count(eLogLevel::Error, {file.string(), "locked by another program"}), 1);
        EXPECT_EQ(reports.Count(eLogLevel::Warning, {file.string(), "can be written again"}), 1);
        AnalyticsLogReader reader(file);
        // 60 rows held back by the lock and 60 written after it.
        EXPECT_EQ(reader.Rows().size(), 120u);
        EXPECT_EQ(reader.Sessions().size(), 3u);
    }
}

// Free space on the log's disk reaches the floor: the log stops for the run, folds its write-ahead
// log into the file and cuts it to nothing, says so once, and drops the rest of the run's rows even
// when room comes back.
TEST(AnalyticsLog, AtTheFreeSpaceFloorTheLogStopsGivesBackItsWalAndSaysSoOnce) {
    test::TempDir dir;
    const auto file = dir / AnalyticsLog::k_FileName;
    // Atomic because the log's worker may read it while the test changes it; declared before the
    // log, whose callback refers to it. 100u << 20 is 100 MiB.
    std::atomic<std::uint64_t> free{100u << 20};
    test::LogCapture reports;
    {
        AnalyticsLog log(file,
                         {.FreeFloor = 16u << 20, .FreeBytes = [&] { return std::optional(free.load()); }});
        // Flushes after the batch, so the state checked next already reflects it.
        auto write = [&](int i_Rows) {
            for (int i = 0; i < i_Rows; ++i)
                log.Write(Row(eAnalyticsService::AppMetrica, "row", {{"i", std::int64_t{i}}}));
            log.Flush();
        };
        write(50);
        EXPECT_EQ(log.State(), AnalyticsLog::eState::Open);
        // Makes sure the write-ahead log has content, or the later check for zero would prove
        // nothing.
        EXPECT_GT(std::filesystem::file_size(file.string() + "-wal"), 0u);
        // Exactly the floor, not below it: reaching it is enough to stop.
        free = 16u << 20;
        write(10);
        EXPECT_EQ(log.State(), AnalyticsLog::eState::Stopped);
        EXPECT_EQ(std::filesystem::file_size(file.string() + "-wal"), 0u);
        free = 100u << 20;
        write(10);
        EXPECT_EQ(log.State(), AnalyticsLog::eState::Stopped);
        // The 10 rows at the floor and the 10 after space came back; the first 50 are in the file.
        EXPECT_EQ(log.Dropped(), 20u);
    }
    EXPECT_EQ(reports.Count(eLogLevel::Error, {file.string(), "16 MiB free or less", "stops writing"}), 1);
    // With no text to match this counts every error, so the one above is the only one.
    EXPECT_EQ(reports.Count(eLogLevel::Error, {}), 1);
    EXPECT_EQ(AnalyticsLogReader(file).Rows().size(), 50u);
}

TEST(AnalyticsLogReader, NamesAMissingOrForeignFile) {
    test::TempDir dir;
    try {
        AnalyticsLogReader reader(dir / "none.sqlite3");
        // Reached only if the constructor didn't throw.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no analytics log at"), std::string::npos);
    }
    // A sound SQLite database with an unrelated table, so the reader has to judge by content and
    // not by whether the file opens.
    sqlite3* db = nullptr;
    sqlite3_open((dir / "other.sqlite3").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs(k TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    try {
        AnalyticsLogReader reader(dir / "other.sqlite3");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("is not an analytics log"), std::string::npos);
    }
}

} // namespace
} // namespace th
