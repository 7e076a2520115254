// Preference store cost beside raw SQLite prepared statements doing the same work on the same kind of
// file: a read (the store answers from its cache; raw SQLite runs a SELECT) and a durable write
// (one autocommit upsert each, WAL, synchronous NORMAL or FULL).
// The database files go to $TH_BENCH_DIR if set, else the system temp folder.
#include "platform/device/MemoryPreferenceStore.h"
#include "platform/device/SqlitePreferenceStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;
using th::SqlitePreferenceStore;

// The write benchmarks take their key as i % 64, so iterations 0 to 63 insert rows and those from
// 64 on update existing ones. A long run therefore measures updates of a small table, not a
// growing one.
constexpr int k_Keys = 64;

// A folder of this run's own under the temp folder, removed at exit; $TH_BENCH_DIR is left in place.
struct BenchFolder {
    fs::path Path;
    bool Owned = false;
    BenchFolder() {
        const char* dir = std::getenv("TH_BENCH_DIR");
        // An empty TH_BENCH_DIR counts as unset. The process id in the fallback name keeps two
        // runs at the same time out of each other's files.
        Owned = !(dir && *dir);
        Path = Owned ? fs::temp_directory_path() / ("th-bench-prefs-" + std::to_string(getpid()))
                     : fs::path(dir);
        fs::create_directories(Path);
    }
    ~BenchFolder() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec; the throwing one could end
        // the process from inside a destructor.
        if (Owned) fs::remove_all(Path, ec);
    }
};

fs::path BenchFile(const std::string& i_Name) {
    // Built on the first call and kept until exit, so all the benchmarks share one folder.
    static BenchFolder s_Folder;
    const fs::path& folder = s_Folder.Path;
    const fs::path file = folder / i_Name;
    // In WAL mode SQLite keeps -wal and -shm files beside the database. All three go, so each call
    // starts from an empty table even in a kept folder; a missing file is no error to fs::remove.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    return file;
}

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    // The names share a 32-character prefix and differ only in the digits after it, so comparing
    // two keys has to get through the whole prefix first.
    for (int i = 0; i < k_Keys; ++i) keys.push_back("InterstitialLevelCompleteCounter" + std::to_string(i));
    return keys;
}

// Raw SQLite with the store's table, pragmas and statements, and nothing around them.
class RawSqlite {
public:
    // The order matters: the table must exist before the statements are prepared, because SQLite
    // compiles them against the current schema.
    RawSqlite(const fs::path& i_File, bool i_Full) {
        sqlite3_open(i_File.c_str(), &m_Db);
        sqlite3_exec(m_Db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(m_Db, i_Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", nullptr, nullptr,
                     nullptr);
        sqlite3_exec(m_Db,
                     "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                     "value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(
            m_Db,
            "INSERT INTO prefs(key, kind, value) VALUES(?1, 0, ?2) ON CONFLICT(key) DO UPDATE SET kind = "
            "excluded.kind, value = excluded.value",
            -1, &m_Upsert, nullptr);
        sqlite3_prepare_v2(m_Db, "SELECT value FROM prefs WHERE key = ?1 AND kind = 0", -1, &m_Select,
                           nullptr);
    }
    ~RawSqlite() {
        // Statements are finalized before the close, since sqlite3_close refuses with SQLITE_BUSY
        // while a prepared statement is still open.
        sqlite3_finalize(m_Upsert);
        sqlite3_finalize(m_Select);
        sqlite3_close(m_Db);
    }
    // No transaction is opened around the step, so each call commits on its own. Returns true only
    // when the upsert ran to completion.
    bool Set(const std::string& i_Key, int i_Value) {
        // SQLITE_STATIC makes SQLite use the key's bytes in place, without a copy. i_Key outlives
        // the step, and the next call binds again before it steps.
        sqlite3_bind_text(m_Upsert, 1, i_Key.data(), static_cast<int>(i_Key.size()), SQLITE_STATIC);
        sqlite3_bind_int(m_Upsert, 2, i_Value);
        const bool ok = sqlite3_step(m_Upsert) == SQLITE_DONE;
        // A statement has to be reset before it can be bound again; without this the next call's
        // binds would fail.
        sqlite3_reset(m_Upsert);
        return ok;
    }
    int Get(const std::string& i_Key, int i_Default) {
        sqlite3_bind_text(m_Select, 1, i_Key.data(), static_cast<int>(i_Key.size()), SQLITE_STATIC);
        // The column is read before the reset, which ends the row's validity. A missing key gives
        // no row and so i_Default.
        const int v = sqlite3_step(m_Select) == SQLITE_ROW ? sqlite3_column_int(m_Select, 0) : i_Default;
        sqlite3_reset(m_Select);
        return v;
    }

private:
    sqlite3* m_Db = nullptr;
    sqlite3_stmt* m_Upsert = nullptr;
    sqlite3_stmt* m_Select = nullptr;
};

void BM_Store_GetInt(benchmark::State& state) {
    SqlitePreferenceStore store(BenchFile("store-read.sqlite3"));
    const auto keys = Keys();
    for (int i = 0; i < k_Keys; ++i) store.SetInt(keys[i], i);
    size_t i = 0;
    // Only this loop is timed; opening the file and writing the 64 values happen before it.
    // DoNotOptimize keeps the compiler from dropping a read whose result nobody uses.
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(keys[i++ % k_Keys], -1));
}
BENCHMARK(BM_Store_GetInt);

void BM_RawSqlite_SelectInt(benchmark::State& state) {
    RawSqlite raw(BenchFile("raw-read.sqlite3"), false);
    const auto keys = Keys();
    for (int i = 0; i < k_Keys; ++i) raw.Set(keys[i], i);
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(raw.Get(keys[i++ % k_Keys], -1));
}
BENCHMARK(BM_RawSqlite_SelectInt);

void BM_MemoryStore_GetInt(benchmark::State& state) {
    th::MemoryPreferenceStore store;
    const auto keys = Keys();
    for (int i = 0; i < k_Keys; ++i) store.SetInt(keys[i], i);
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(keys[i++ % k_Keys], -1));
}
BENCHMARK(BM_MemoryStore_GetInt);

// Arg 0: synchronous=NORMAL (the store's default), 1: synchronous=FULL.
void BM_Store_SetInt(benchmark::State& state) {
    const bool full = state.range(0) == 1;
    SqlitePreferenceStore store(BenchFile("store-write.sqlite3"), full
                                                                      ? SqlitePreferenceStore::eSync::Full
                                                                      : SqlitePreferenceStore::eSync::Normal);
    const auto keys = Keys();
    int i = 0;
    for (auto _ : state) {
        // The value rises with i, so a key never gets the value it already holds: iteration 64
        // writes 64 to key 0, which held 0.
        if (!store.SetInt(keys[i % k_Keys], i)) state.SkipWithError("write failed");
        ++i;
    }
    // The benchmark's name shows only /0 or /1, so the label spells out the mode.
    state.SetLabel(full ? "FULL" : "NORMAL");
}
BENCHMARK(BM_Store_SetInt)->Arg(0)->Arg(1);

void BM_RawSqlite_UpsertInt(benchmark::State& state) {
    const bool full = state.range(0) == 1;
    // Uses the same keys, values and modes as BM_Store_SetInt, so the difference between rows with
    // equal arguments is what the store adds around SQLite.
    RawSqlite raw(BenchFile("raw-write.sqlite3"), full);
    const auto keys = Keys();
    int i = 0;
    for (auto _ : state) {
        if (!raw.Set(keys[i % k_Keys], i)) state.SkipWithError("write failed");
        ++i;
    }
    state.SetLabel(full ? "FULL" : "NORMAL");
}
BENCHMARK(BM_RawSqlite_UpsertInt)->Arg(0)->Arg(1);

// A start-up: opening a store of k_Keys entries (integrity check, every row read, the room its writes
// need taken on the disk) beside raw SQLite opening the same kind of file and reading every row.
void BM_Store_Open(benchmark::State& state) {
    const fs::path file = BenchFile("store-open.sqlite3");
    const auto keys = Keys();
    {
        SqlitePreferenceStore store(file);
        for (int i = 0; i < k_Keys; ++i) store.SetInt(keys[i], i);
    }
    for (auto _ : state) {
        SqlitePreferenceStore store(file);
        benchmark::DoNotOptimize(store.GetInt(keys[0], -1));
    }
}
BENCHMARK(BM_Store_Open);

void BM_RawSqlite_OpenAndReadAll(benchmark::State& state) {
    const fs::path file = BenchFile("raw-open.sqlite3");
    const auto keys = Keys();
    {
        RawSqlite raw(file, false);
        for (int i = 0; i < k_Keys; ++i) raw.Set(keys[i], i);
    }
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_stmt* all = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &all, nullptr);
        int rows = 0;
        while (sqlite3_step(all) == SQLITE_ROW) ++rows;
        sqlite3_finalize(all);
        sqlite3_close(db);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_RawSqlite_OpenAndReadAll);

} // namespace

BENCHMARK_MAIN();
