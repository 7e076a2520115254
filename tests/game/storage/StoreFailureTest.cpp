// The player's progress through every way the preference file can fail: the game starts over a
// file that already holds progress, plays a little and quits. Nothing the file held is lost or
// replaced unless the file itself was damaged, the session always sees its own writes, and no
// write holds up a frame.
#include "game/storage/StorageManager.h"
#include "platform/core/Engine.h"
#include "platform/device/PreferencesSystem.h"
#include "platform/device/SqlitePreferenceStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedFileSystemUser.h"
#include "tests/support/SqliteSleeps.h"
#include "tests/support/StoredPrefs.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

namespace {
namespace fs = std::filesystem;
using th::SqlitePreferenceStore;
using Mode = SqlitePreferenceStore::eMode;

std::string Stored(const fs::path& i_File, const char* i_Key) {
    return th::test::StoredPref(i_File, i_Key, "<none>");
}

constexpr int k_Launches = 5;
constexpr int k_Max = std::numeric_limits<int>::max();

void StoreProgress(const fs::path& i_File, int i_Launches) {
    SqlitePreferenceStore store(i_File);
    store.SetInt("GameLaunchCount", i_Launches);
    store.SetInt("HighScoreLevel", 3);
    store.SetInt("TotalAttempts", 9);
}

// What a case leaves in place while the game runs.
struct Situation {
    SqlitePreferenceStore::Options Options;
    bool AsUnprivilegedUser = false;
    std::function<void()> MidPlay;    // before the play's last write
    std::function<void()> BeforeQuit; // e.g. the other program lets go of its lock
    bool WritableAgain = false;       // the store says once that it can be written again
    std::function<void()> AfterRun;   // puts permissions back
};

enum class eSaved { Nothing, LaunchOnly, Everything };

struct FailureCase {
    const char* Name;
    std::function<void(const th::test::TempDir&, const fs::path&, Situation&)> Make;
    Mode Expected;
    bool Damaged;       // the file is moved aside and a fresh one started
    eSaved Saved;       // what of the run is in the file after quit
    const char* Reason; // in the one report about the file, when there is one
    int Launches = k_Launches;
};

class StoreFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StoreFailure, ProgressIsKeptTheSessionSeesItsWritesAndNoWriteStalls) {
    const FailureCase& c = GetParam();
    th::test::TempDir dir;
    const fs::path file = dir / SqlitePreferenceStore::k_FileName;
    fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    StoreProgress(file, c.Launches);
    Situation s;
    c.Make(dir, file, s);
    struct stat before {};
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    const bool loaded = !c.Damaged && c.Expected != Mode::Memory;
    const int launchesNow = loaded ? StorageManager::CountedUp(c.Launches) : 1;
    const std::string blob(200000, 'x'); // a big remote value: more than a full store has room for

    th::test::LogCapture log;
    th::test::SqliteSleeps waits;
    {
        th::test::ScopedFileSystemUser user(s.AsUnprivilegedUser);
        th::Engine engine;
        auto owned = std::make_unique<SqlitePreferenceStore>(file, s.Options);
        SqlitePreferenceStore& store = *owned;
        engine.AddSystem<th::PreferencesSystem>(std::move(owned), dir.Path());
        EXPECT_EQ(store.Mode(), c.Expected);
        EXPECT_EQ(store.WasRecovered(), c.Damaged);
        waits.Reset(); // opening may wait a moment for a lock; playing never does

        auto* storage = engine.CreateObject("Storage")->AddComponent<StorageManager>();
        // The values read as stored (launch counted), or as a fresh installation's.
        EXPECT_EQ(storage->GameLaunchCount(), launchesNow);
        EXPECT_EQ(storage->HighScoreLevel(), loaded ? 3 : 1);
        EXPECT_EQ(storage->TotalAttempts(), loaded ? 9 : 0);
        EXPECT_FALSE(storage->IsFirstLaunch() && loaded);

        // Play: a remote value arrives, the player mutes the music, reaches level 4 and fails once.
        for (int frame = 0; frame < 60; ++frame) {
            engine.Step(1.f / 60);
            if (frame == 10) store.SetString("RemoteBlob", blob);
            if (frame == 20) storage->SetIsMusicMuted(true);
            if (frame == 30) storage->SetCurrentLevel(4);
            if (frame == 35 && s.MidPlay) s.MidPlay();
            if (frame == 40) storage->SetGameOverSessionAttempts(1);
        }
        EXPECT_TRUE(storage->IsMusicMuted());
        EXPECT_EQ(storage->HighScoreLevel(), 4);
        EXPECT_EQ(storage->TotalAttempts(), (loaded ? 9 : 0) + 1);
        EXPECT_EQ(store.GetString("RemoteBlob"), blob);

        if (s.MidPlay) {
            EXPECT_EQ(store.UnsavedCount(), 0u) << "the write after the lock went saved nothing";
        }
        if (s.BeforeQuit) s.BeforeQuit();
        engine.SendApplicationQuit();
        EXPECT_EQ(store.Save(), c.Saved == eSaved::Everything);
    }
    if (s.AfterRun) s.AfterRun();

    EXPECT_EQ(waits.Count(), 0) << "a write waited for a lock on the frame";
    // The file is where it was, the same file, unless it was damaged.
    struct stat after {};
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino == before.st_ino, !c.Damaged);
    int asides = 0;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        asides += e.path().filename().string().rfind("prefs.sqlite3.corrupt-", 0) == 0;
    EXPECT_EQ(asides, c.Damaged ? 1 : 0);

    if (c.Expected != Mode::Memory) {
        const bool all = c.Saved == eSaved::Everything;
        const int launchesInFile = c.Saved == eSaved::Nothing ? c.Launches : launchesNow;
        EXPECT_EQ(Stored(file, "GameLaunchCount"), std::to_string(launchesInFile));
        EXPECT_EQ(Stored(file, "IsMusicMuted"), all ? "1" : "<none>");
        EXPECT_EQ(Stored(file, "HighScoreLevel"), all ? "4" : "3");
        EXPECT_EQ(Stored(file, "RemoteBlob"), all ? blob : "<none>");
    }
    // One report of the problem, not one per write (and at most one more at quit, of what is lost).
    if (c.Reason) {
        EXPECT_EQ(log.Count(th::eLogLevel::Error, {file.string(), c.Reason}), 1);
        EXPECT_LE(log.Count(th::eLogLevel::Error, {file.string()}), 2);
    } else {
        EXPECT_EQ(log.Count(th::eLogLevel::Error, {}), 0);
    }
    EXPECT_EQ(log.Count(th::eLogLevel::Warning, {file.string(), "can be written again"}),
              s.WritableAgain ? 1 : 0);
}

void SetMode(const fs::path& i_Path, fs::perms i_Perms) { fs::permissions(i_Path, i_Perms); }

void MakeFolderReadOnly(const th::test::TempDir& i_Dir, const fs::path& i_File, Situation& o_S) {
    SetMode(i_File, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    SetMode(i_Dir.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    o_S.AsUnprivilegedUser = true;
    o_S.AfterRun = [p = i_Dir.Path()] { SetMode(p, fs::perms::owner_all); };
}

INSTANTIATE_TEST_SUITE_P(
    Game, StoreFailure,
    ::testing::Values(
        FailureCase{"Healthy", [](const auto&, const auto&, Situation&) {}, Mode::ReadWrite, false,
                    eSaved::Everything, nullptr},
        FailureCase{"ReadOnlyFile",
                    [](const th::test::TempDir& i_Dir, const fs::path& i_File, Situation& o_S) {
                        SetMode(i_Dir.Path(), fs::perms::all);
                        SetMode(i_File,
                                fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                        o_S.AsUnprivilegedUser = true;
                    },
                    Mode::ReadOnly, false, eSaved::Nothing, "the file cannot be written: Permission denied"},
        FailureCase{"ReadOnlyFolder", MakeFolderReadOnly, Mode::ReadOnly, false, eSaved::Nothing,
                    "cannot be written: Permission denied"},
        // Read-only, and the newest progress only in the write-ahead log, with no shared-memory file
        // to read it through: the newest must load all the same.
        FailureCase{"ReadOnlyFolderNewestOnlyInItsLog",
                    [](const th::test::TempDir& i_Dir, const fs::path& i_File, Situation& o_S) {
                        auto write = [&](const char* i_Sql, bool i_KeepLog) {
                            sqlite3* db = nullptr;
                            sqlite3_open(i_File.c_str(), &db);
                            if (i_KeepLog)
                                sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                            ASSERT_EQ(sqlite3_exec(db, i_Sql, nullptr, nullptr, nullptr), SQLITE_OK);
                            sqlite3_close(db);
                        };
                        write("UPDATE prefs SET value = value - 1", false); // older progress in the file
                        write("UPDATE prefs SET value = value + 1", true);  // the newest, in its log only
                        fs::remove(i_File.string() + "-shm");
                        ASSERT_GT(fs::file_size(i_File.string() + "-wal"), 0u);
                        MakeFolderReadOnly(i_Dir, i_File, o_S);
                    },
                    Mode::ReadOnly, false, eSaved::Nothing, "cannot be written: Permission denied"},
        FailureCase{"ReadOnlyOnPurpose",
                    [](const auto&, const auto&, Situation& o_S) { o_S.Options.ReadOnly = true; },
                    Mode::ReadOnly, false, eSaved::Nothing, nullptr},
        FailureCase{"LockedByAnotherProgram",
                    [](const auto&, const fs::path& i_File, Situation& o_S) {
                        sqlite3* other = nullptr;
                        sqlite3_open(i_File.c_str(), &other);
                        sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
                        o_S.BeforeQuit = [other] {
                            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
                            sqlite3_close(other);
                        };
                        o_S.WritableAgain = true;
                    },
                    Mode::ReadWrite, false, eSaved::Everything, "another program holds a lock on it"},
        // A store in the older rollback journal that another program is writing while the game
        // opens it: the switch to the write-ahead log fails at open and must be made at a later write.
        FailureCase{"LockedInRollbackJournalThenFreed",
                    [](const auto&, const fs::path& i_File, Situation& o_S) {
                        sqlite3* other = nullptr;
                        sqlite3_open(i_File.c_str(), &other);
                        sqlite3_exec(other, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
                        sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES('Other', 0, 1)",
                                     nullptr, nullptr, nullptr);
                        o_S.MidPlay = [other] {
                            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
                            sqlite3_close(other);
                        };
                        o_S.WritableAgain = true;
                    },
                    Mode::ReadWrite, false, eSaved::Everything, "another program holds a lock on it"},
        FailureCase{"DiskFull",
                    [](const auto&, const fs::path& i_File, Situation& o_S) {
                        o_S.Options.MaxBytes = static_cast<std::int64_t>(fs::file_size(i_File));
                    },
                    Mode::ReadWrite, false, eSaved::LaunchOnly, "it has reached its size limit"},
        FailureCase{"CounterAtItsLargest", [](const auto&, const auto&, Situation&) {}, Mode::ReadWrite,
                    false, eSaved::Everything, nullptr, k_Max},
        FailureCase{"NotADatabase",
                    [](const auto&, const fs::path& i_File, Situation&) {
                        std::ofstream(i_File, std::ios::trunc) << std::string(5000, 'Z');
                    },
                    Mode::ReadWrite, true, eSaved::Everything, "is damaged"},
        FailureCase{"TableOfAnotherLayout",
                    [](const auto&, const fs::path& i_File, Situation&) {
                        fs::remove(i_File);
                        sqlite3* db = nullptr;
                        sqlite3_open(i_File.c_str(), &db);
                        sqlite3_exec(db, "CREATE TABLE prefs(a, b)", nullptr, nullptr, nullptr);
                        sqlite3_close(db);
                    },
                    Mode::ReadWrite, true, eSaved::Everything, "instead of (key, kind, value)"},
        FailureCase{"FolderInTheWay",
                    [](const auto&, const fs::path& i_File, Situation&) {
                        fs::remove(i_File);
                        fs::create_directory(i_File);
                    },
                    Mode::Memory, false, eSaved::Nothing, "a folder of that name is in the way"}),
    [](const auto& i_Info) { return std::string(i_Info.param.Name); });

} // namespace
