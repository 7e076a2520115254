/*
 * Round-trip checks of an SQLite-backed event log: records go in through AnalyticsLog and come
 * back through AnalyticsLogReader opened on the same path. Rows become readable after a Flush or
 * once the writer is destroyed, so each case does one of these before it reads. The failure cases
 * cover a full queue, a damaged file, a path that cannot be opened and a database of another kind.
 * Each case works in its own temporary folder, so session numbers start from 1.
 */
#include "platform/sdk/analytics/AnalyticsLog.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "platform/sdk/analytics/AnalyticsLogReader.h"
#include "tests/support/TempDir.h"

namespace th {
namespace {

// Kind and time are fixed here, which is why the later checks can expect "event" and 1.25 without
// passing them in.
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
        EXPECT_EQ(log.Session(), 1);
        // The quote and semicolon would end an SQL statement if the text were pasted into it.
        // Reading the same text back from the row shows it was handled as data.
        log.Write(
            Row(eAnalyticsService::Facebook, "first", {{"k", std::string("'); DROP TABLE facebook; --")}}));
        log.Write(Row(eAnalyticsService::AppMetrica, "second", {{"level", std::int64_t{3}}}));
        log.Write(Row(eAnalyticsService::Facebook, "third"));
    }
    {
        AnalyticsLog log(file);
        EXPECT_EQ(log.Session(), 2);
        log.Write(Row(eAnalyticsService::GameAnalytics, "later"));
        log.Flush();
        // Readable while the writer still has it open.
        AnalyticsLogReader reader(file);
        EXPECT_EQ(Names(reader.Rows()), (Strings{"first", "second", "third", "later"}));
        // The first argument filters by service and the second by session; nullopt leaves the
        // service open.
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
        // With no worker to drain the queue, five writes meet a capacity of 3, so "a" and "b" are
        // pushed out and the count is 2.
        AnalyticsLog log(file, {.Capacity = 3, .StartWorker = false});
        for (const char* n : {"a", "b", "c", "d", "e"}) log.Write(Row(eAnalyticsService::AppsFlyer, n));
        EXPECT_EQ(log.Dropped(), 2u);
        log.Flush();
    }
    AnalyticsLogReader reader(file);
    EXPECT_EQ(Names(reader.Rows()), (Strings{"c", "d", "e"}));
    ASSERT_EQ(reader.Sessions().size(), 1u);
    EXPECT_EQ(reader.Sessions()[0].Dropped, 2);
}

TEST(AnalyticsLog, ADamagedFileIsMovedAsideAndAFreshLogStarts) {
    test::TempDir dir;
    const auto file = dir / AnalyticsLog::k_FileName;
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the log opens the file.
    std::ofstream(file) << "this is not a database, just some bytes that are long enough to matter";
    AnalyticsLog log(file);
    ASSERT_TRUE(log.IsOpen());
    EXPECT_TRUE(log.WasRecovered());
    EXPECT_NE(log.Problem().find("damaged"), std::string::npos) << log.Problem();
    EXPECT_TRUE(std::filesystem::exists(log.MovedAsidePath()));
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
    // The parent folder is never created, so opening the file has to fail.
    AnalyticsLog log(dir / "missing-folder" / AnalyticsLog::k_FileName);
    EXPECT_FALSE(log.IsOpen());
    EXPECT_NE(log.Problem().find("cannot be used"), std::string::npos) << log.Problem();
    log.Write(Row(eAnalyticsService::Facebook, "lost"));
    log.Flush();
    EXPECT_EQ(log.Dropped(), 1u);
}

TEST(AnalyticsLogReader, NamesAMissingOrForeignFile) {
    test::TempDir dir;
    try {
        AnalyticsLogReader reader(dir / "none.sqlite3");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no analytics log at"), std::string::npos);
    }
    // This is a valid SQLite database with an unrelated table, so the reader must look at its
    // contents and not just its format.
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
