// The SQLite store's file: its layout as the command line sees it, and what happens to a damaged file.
#include "platform/device/SqlitePreferenceStore.h"
#include "Numbered.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace th {
namespace {
namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, for exact comparison. A file that cannot be opened
// reads as an empty string.
std::string ReadFile(const fs::path& i_File) {
    std::ifstream in(i_File, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Creates the file or replaces its whole content. The temporary stream closes at the end of the
// statement, so the bytes are in the file before the caller opens it again.
void WriteFile(const fs::path& i_File, const std::string& i_Bytes) {
    std::ofstream(i_File, std::ios::binary | std::ios::trunc) << i_Bytes;
}

// Rows of a query as "col|col" lines, the way the sqlite3 command line prints them.
std::vector<std::string> Query(const fs::path& i_File, const char* i_Sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    // Read-only, so a missing file fails the check instead of being created as an empty database.
    EXPECT_EQ(sqlite3_open_v2(i_File.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, i_Sql, -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (sqlite3_step(s) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            // SQLite converts numbers to text here, so the integer 1 comes back as "1" and the
            // real 0.5 as "0.5". A null pointer stands for an SQL NULL and must not be appended as
            // a string.
            const unsigned char* t = sqlite3_column_text(s, c);
            if (c) row += '|';
            row += t ? reinterpret_cast<const char*>(t) : "NULL";
        }
        rows.push_back(row);
    }
    // Has to come before the close: sqlite3_close refuses to close a connection that still has an
    // unfinalized statement.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

// The kind column is 0 for an integer, 1 for a float and 2 for a string, and the value keeps its
// native SQLite type instead of being stored as text.
TEST(SqlitePreferenceStore, FileHoldsOneRowPerKeyWithKindAndValue) {
    test::TempDir dir;
    const fs::path file = dir / SqlitePreferenceStore::k_FileName;
    {
        SqlitePreferenceStore store(file);
        store.SetInt("IsMusicMuted", 1);
        // 0.5 is exact in binary, so widening the float to SQLite's double still prints as 0.5. A
        // value such as 0.1f would print with extra digits.
        store.SetFloat("Volume", 0.5f);
        store.SetString("ConfigVersion", "0.1");
        // Setting the same key again with another type must leave one row, with both kind and
        // value changed: kind goes from 0 to 2.
        store.SetInt("Replaced", 3);
        store.SetString("Replaced", "now text");
        // Written while the store is open: another reader already sees it.
        EXPECT_EQ(Query(file, "SELECT value FROM prefs WHERE key = 'IsMusicMuted'"),
                  std::vector<std::string>{"1"});
        EXPECT_EQ(Query(file, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    }
    // Runs after the scope has closed the store, so it reads what is left on disk once no writer
    // is open.
    EXPECT_EQ(Query(file, "SELECT key, kind, typeof(value), value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"ConfigVersion|2|text|0.1", "IsMusicMuted|0|integer|1",
                                        "Replaced|2|text|now text", "Volume|1|real|0.5"}));
}

TEST(SqlitePreferenceStore, FullSyncModeStoresTheSame) {
    test::TempDir dir;
    {
        // Closed at the end of this scope and then reopened with the default mode, which shows
        // that a file written under full sync needs no special setting to be read.
        SqlitePreferenceStore store(dir / "p.sqlite3", SqlitePreferenceStore::eSync::Full);
        EXPECT_TRUE(store.SetInt("a", 7));
    }
    EXPECT_EQ(SqlitePreferenceStore(dir / "p.sqlite3").GetInt("a"), 7);
}

// One way to spoil a store file. Make receives a path where nothing exists yet and must leave a
// damaged file there. Name becomes part of the test's name, so it must be unique and hold only
// characters that are valid in an identifier.
struct Damage {
    const char* Name;
    std::function<void(const fs::path&)> Make;
};

// A store file with enough rows to span many pages, closed cleanly.
void MakeLargeStore(const fs::path& i_File) {
    SqlitePreferenceStore store(i_File);
    // 400 values of 200 bytes are 80,000 bytes, or about 20 blocks of 4096, which leaves plenty
    // beyond the first block for the damage cases to hit.
    for (int i = 0; i < 400; ++i)
        store.SetString(test::Numbered("key", i), std::string(200, char('a' + i % 26)));
}

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, IsMovedAsideLoggedAndAFreshStoreWorks) {
    test::TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    GetParam().Make(file);
    // Taken before the store opens, because opening moves the damaged file away and puts a fresh
    // one under the same name.
    const std::string before = ReadFile(file);

    test::LogCapture log;
    {
        SqlitePreferenceStore store(file);
        EXPECT_TRUE(store.WasRecovered());
        EXPECT_TRUE(store.IsPersistent());
        ASSERT_FALSE(store.MovedAsidePath().empty());
        EXPECT_EQ(store.MovedAsidePath().parent_path(), dir.Path());
        // rfind with position 0 matches only at the start, so this is a prefix test. What follows
        // "corrupt-" is left open.
        EXPECT_EQ(store.MovedAsidePath().filename().string().rfind("prefs.sqlite3.corrupt-", 0), 0u)
            << store.MovedAsidePath();
        // Kept byte for byte, never deleted.
        EXPECT_TRUE(ReadFile(store.MovedAsidePath()) == before) << "the moved-aside copy differs";
        // The three fragments tie the report to both paths, so whoever reads the log can find the
        // file that was set aside.
        EXPECT_TRUE(
            log.HasReport(eLogLevel::Error, {file.string(), "is damaged", store.MovedAsidePath().string()}));

        // The truncated and overwritten files were built with a key1, so this shows that recovery
        // starts empty and does not salvage old rows.
        EXPECT_FALSE(store.HasKey("key1"));
        EXPECT_TRUE(store.SetInt("fresh", 1));
    }
    // The first store has closed by now. Opening again must find a sound file, otherwise every
    // start would set another copy aside.
    SqlitePreferenceStore reopened(file);
    EXPECT_FALSE(reopened.WasRecovered());
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
    EXPECT_EQ(Query(file, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

INSTANTIATE_TEST_SUITE_P(SqlitePreferenceStore, DamagedFile,
                         ::testing::Values(Damage{"Garbage",
                                                  [](const fs::path& f) {
                                                      // Does not begin with SQLite's file header, so it is
                                                      // not recognised as a database at all.
                                                      WriteFile(f,
                                                                std::string(5000, '\x5a') + "not a database");
                                                  }},
                                           Damage{"TruncatedToHalf",
                                                  [](const fs::path& f) {
                                                      MakeLargeStore(f);
                                                      // The header at the start survives, but it describes
                                                      // a database larger than the file that is left.
                                                      fs::resize_file(f, fs::file_size(f) / 2);
                                                  }},
                                           Damage{"PagesOverwritten",
                                                  [](const fs::path& f) {
                                                      MakeLargeStore(f);
                                                      std::string bytes = ReadFile(f);
                                                      // Starts at 4096 to leave the first block, with the
                                                      // file header, intact. Each later block loses its
                                                      // first 64 bytes, so looking at the header alone
                                                      // would not reveal the damage.
                                                      for (size_t i = 4096; i < bytes.size(); i += 4096)
                                                          bytes.replace(i, 64, std::string(64, '\xee'));
                                                      WriteFile(f, bytes);
                                                  }},
                                           Damage{"OtherTableLayout",
                                                  [](const fs::path& f) {
                                                      // A sound SQLite file whose prefs table lacks the
                                                      // key, kind and value columns. An integrity check
                                                      // would pass it, so the layout itself has to be
                                                      // examined.
                                                      sqlite3* db = nullptr;
                                                      sqlite3_open(f.c_str(), &db);
                                                      sqlite3_exec(db, "CREATE TABLE prefs(a, b)", nullptr,
                                                                   nullptr, nullptr);
                                                      sqlite3_close(db);
                                                  }}),
                         [](const auto& i_Info) { return std::string(i_Info.param.Name); });

TEST(SqlitePreferenceStore, DamagedFileMovesAsideWithItsWal) {
    test::TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    WriteFile(file, "garbage garbage garbage");
    // SQLite finds a write-ahead log by the database's name plus "-wal". Left behind, this one
    // would lie beside the fresh store, so it has to move under the matching new name.
    WriteFile(file.string() + "-wal", "wal bytes");
    SqlitePreferenceStore store(file);
    ASSERT_TRUE(store.WasRecovered());
    EXPECT_EQ(ReadFile(store.MovedAsidePath().string() + "-wal"), "wal bytes");
    EXPECT_TRUE(store.SetInt("ok", 1));
}

TEST(SqlitePreferenceStore, MissingFolderFallsBackToMemory) {
    test::TempDir dir;
    test::LogCapture log;
    SqlitePreferenceStore store(dir / "no" / "such" / "prefs.sqlite3");
    EXPECT_EQ(store.Mode(), SqlitePreferenceStore::eMode::Memory);
    // A folder that is not there is not damage: nothing is moved aside, and the store does not
    // create the folder either.
    EXPECT_FALSE(store.WasRecovered());
    EXPECT_TRUE(log.HasReport(eLogLevel::Error, {"does not exist", "in memory"}));
    EXPECT_FALSE(store.SetInt("a", 3)); // not stored anywhere, but this run sees it
    EXPECT_EQ(store.GetInt("a"), 3);
    EXPECT_EQ(store.UnsavedCount(), 1u);
    EXPECT_FALSE(fs::exists(dir / "no"));
}

TEST(SqlitePreferenceStore, EmptyFileIsAnEmptyStore) {
    test::TempDir dir;
    WriteFile(dir / "prefs.sqlite3", "");
    // SQLite treats a file of zero bytes as a valid empty database, so this must not take the
    // recovery path that garbage does.
    SqlitePreferenceStore store(dir / "prefs.sqlite3");
    EXPECT_FALSE(store.WasRecovered());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.SetInt("a", 1));
}

// Something else takes every free byte once the store is open: the store's writes still succeed,
// through the folds of its write-ahead log, because it took the log's room on the disk at open.
TEST(SqlitePreferenceStore, WritesGoOnOnADiskThatFillsAfterItOpened) {
    test::TempDir dir;
    test::SmallDisk disk(dir / "disk", "2m");
    if (!disk.Error().empty()) GTEST_SKIP() << "cannot mount a small file system here: " << disk.Error();
    const fs::path file = dir / "disk" / SqlitePreferenceStore::k_FileName;
    test::LogCapture log;
    // The temporary store closes at the end of this statement, so the file and its HighScoreLevel
    // row already exist when the store under test opens.
    SqlitePreferenceStore(file).SetInt("HighScoreLevel", 1); // an earlier run's store
    {
        SqlitePreferenceStore store(file);
        // Must follow the opening of the store, since that is when it takes the room it will need.
        // Filling the disk first would test a different case.
        ASSERT_TRUE(disk.FillLeaving(0));
        ASSERT_LT(disk.FreeBytes(), 4096u);
        // 600 level ends: about ten folds of the log.
        // Keys the file did not have, longer than its pages have room for.
        for (int key = 0; key < 8; ++key)
            ASSERT_TRUE(store.SetString("Remote" + std::to_string(key), std::string(1000, 'r'))) << key;
        // 600 rounds of two writes make 1200 writes to the same two keys. The log would keep
        // growing if its content were not folded back into the file and its space used again.
        for (int level = 2; level <= 601; ++level) {
            ASSERT_TRUE(store.SetInt("HighScoreLevel", level)) << "level " << level;
            ASSERT_TRUE(store.SetInt("CurrentLevelAttempts", level % 3)) << "level " << level;
        }
    }
    EXPECT_EQ(log.Count(eLogLevel::Error, {}), 0);
    // Read after the store has closed, so the last level, 601, must have reached the disk and not
    // just the store's memory.
    EXPECT_EQ(Query(file, "SELECT value FROM prefs WHERE key = 'HighScoreLevel'"),
              std::vector<std::string>{"601"});
}

} // namespace
} // namespace th
