#include "platform/device/SqlitePreferenceStore.h"

#include "platform/core/ErrorReport.h"
#include "platform/device/DataFolder.h"
#include "platform/device/ReadOnlyDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

namespace th {
namespace fs = std::filesystem;

namespace {
// Kinds as stored in the `kind` column: the PreferenceValue alternative index.
constexpr int k_KindInt = 0;
constexpr int k_KindFloat = 1;
constexpr int k_KindString = 2;

// How long opening waits for a program that is reading or writing the file at that moment; only
// at start-up. Writes never wait: a write that meets a lock is kept and retried.
constexpr int k_OpenWaitMs = 250;

// Pages the write-ahead log holds before SQLite folds it back into the file and starts it again from
// its beginning. A level's end commits about 2.6 pages (42 in 16 bot levels), so this is a fold every
// 25 levels or so, and the log needs about 400 KB of disk at most (SQLite's own 1000 would be 4 MB).
constexpr int k_WalPages = 64;
// Room for the write-ahead log taken on the disk at open: its pages until the fold, and a backlog
// written in one transaction on top (a large remote value is a few pages).
constexpr int k_WalReservedPages = k_WalPages + 32;
// Free pages kept inside the file for growth: 64 KiB, some hundreds of keys.
constexpr int k_SparePages = 16;

constexpr const char* k_Schema = "CREATE TABLE IF NOT EXISTS prefs("
                                 "key TEXT PRIMARY KEY NOT NULL, "
                                 "kind INTEGER NOT NULL CHECK(kind IN (0, 1, 2)), "
                                 "value) WITHOUT ROWID";

// The text must be fetched before its length: sqlite3_column_bytes after sqlite3_column_text
// measures the converted text, and function arguments have no set order.
std::string_view ColumnText(sqlite3_stmt* i_Statement, int i_Column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(i_Statement, i_Column));
    if (!text) return {};
    return {text, static_cast<size_t>(sqlite3_column_bytes(i_Statement, i_Column))};
}

void BindKey(sqlite3_stmt* i_Statement, std::string_view i_Key) {
    // SQLITE_STATIC: the key outlives the step that follows at once.
    sqlite3_bind_text(i_Statement, 1, i_Key.data(), static_cast<int>(i_Key.size()), SQLITE_STATIC);
}

// What the operating system says about reading and writing the file and its folder, in the game's
// own rights; nothing when both may be written.
std::optional<std::string> AccessProblem(const fs::path& i_File) {
    std::error_code ec;
    if (fs::is_directory(i_File, ec)) return "a folder of that name is in the way";
    if (fs::exists(i_File, ec)) {
        if (faccessat(AT_FDCWD, i_File.c_str(), R_OK, AT_EACCESS) != 0)
            return std::string("the file cannot be read: ") + std::strerror(errno);
        if (faccessat(AT_FDCWD, i_File.c_str(), W_OK, AT_EACCESS) != 0)
            return std::string("the file cannot be written: ") + std::strerror(errno);
    }
    const fs::path folder = i_File.has_parent_path() ? i_File.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return "its folder '" + folder.string() + "' does not exist";
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return "its folder '" + folder.string() + "' cannot be written: " + std::strerror(errno);
    return std::nullopt;
}
} // namespace

bool SqlitePreferenceStore::Failure::Damaged() const {
    const int primary = Code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

SqlitePreferenceStore::SqlitePreferenceStore(fs::path i_File, eSync i_Sync)
    : SqlitePreferenceStore(std::move(i_File), Options{i_Sync}) {}

SqlitePreferenceStore::SqlitePreferenceStore(fs::path i_File, const Options& i_Options)
    : m_File(std::move(i_File)), m_Options(i_Options) {
    Open();
    if (m_Db) sqlite3_busy_timeout(m_Db, 0); // from now on a lock is a failed write, never a wait
    if (!m_OpenProblem.empty()) ErrorReport::Error(m_OpenProblem);
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    {
        std::lock_guard lock(m_Mutex);
        if (!StoreUnsaved() && m_Mode == eMode::ReadWrite)
            ErrorReport::Error("preference store '", m_File.string(), "': ", Backlog(),
                               " change(s) made in this run could not be saved and are lost");
    }
    Close(false);
}

std::size_t SqlitePreferenceStore::UnsavedCount() const {
    std::lock_guard lock(m_Mutex);
    return Backlog();
}

std::size_t SqlitePreferenceStore::Backlog() const { return m_Unsaved.size() + (m_ClearUnsaved ? 1 : 0); }

// ----- opening -------------------------------------------------------------------------------

void SqlitePreferenceStore::Open() {
    const std::string name = m_File.string();
    if (m_Options.ReadOnly) {
        if (!OpenForReading({})) RunInMemory("it cannot be read");
        return;
    }
    Failure f = Connect(name, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!f.Code) f = Inspect();
    if (!f.Code && sqlite3_db_readonly(m_Db, "main") == 1) {
        // SQLite fell back to reading: the file is the game's progress, but the game may not write it.
        Close(true);
        m_Mode = eMode::ReadOnly;
        m_OpenProblem = ReadOnlyProblem(AccessProblem(m_File).value_or("it is read-only"));
        return;
    }
    if (!f.Code) {
        m_Mode = eMode::ReadWrite;
        if (Failure w = PrepareForWriting(); w.Code) {
            // Read, but not writable now (a lock, a full disk, a read-only folder): every write retries.
            m_FailureReported = true;
            m_OpenProblem = "preference store '" + name + "' cannot be written now (" + Reason(w) +
                            "): its progress is loaded; changes are kept and saved once it can be written";
        }
        return;
    }
    Close(true);
    if (!f.Damaged()) {
        // Healthy as far as anyone can tell, but not ours to write: never moved or replaced.
        if (!OpenForReading(f)) RunInMemory(Reason(f));
        return;
    }
    // A damaged file is kept byte for byte beside the fresh one.
    m_MovedAside = DataFolder::MoveAside(m_File, {"-wal", "-shm"});
    if (m_MovedAside.empty()) {
        RunInMemory("it is damaged (" + f.What + ") and cannot be moved aside");
        return;
    }
    m_OpenProblem = "preference store '" + name + "' is damaged (" + f.What + "); it is kept as '" +
                    m_MovedAside.string() + "' and a fresh store is started";
    LoadedEntries().Clear();
    Failure fresh = Connect(name, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!fresh.Code) fresh = PrepareForWriting();
    if (fresh.Code) {
        Close(true);
        const std::string damaged = m_OpenProblem;
        RunInMemory(Reason(fresh));
        m_OpenProblem = damaged + "; " + m_OpenProblem;
        return;
    }
    m_Mode = eMode::ReadWrite;
}

SqlitePreferenceStore::Failure SqlitePreferenceStore::Connect(const std::string& i_Name, int i_Flags) {
    const int rc = sqlite3_open_v2(
        i_Name.c_str(), &m_Db, i_Flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOFOLLOW,
        nullptr);
    if (m_Db) sqlite3_busy_timeout(m_Db, k_OpenWaitMs);
    return rc == SQLITE_OK ? Failure{} : Fail(rc, "open");
}

// Reads only, so a damaged file is still untouched when it is moved aside and a foreign table is
// left as it was.
SqlitePreferenceStore::Failure SqlitePreferenceStore::Inspect() {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(m_Db, "PRAGMA integrity_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "integrity check");
    rc = sqlite3_step(check);
    const std::string verdict(rc == SQLITE_ROW ? ColumnText(check, 0) : std::string_view());
    Failure f = rc == SQLITE_ROW ? Failure{} : Fail(rc, "integrity check");
    sqlite3_finalize(check);
    if (f.Code) return f;
    if (verdict != "ok") return Failure{SQLITE_CORRUPT, "integrity check: " + verdict};

    sqlite3_stmt* columns = nullptr;
    rc = sqlite3_prepare_v2(m_Db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &columns,
                            nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "read the table layout");
    std::vector<std::string> names;
    while ((rc = sqlite3_step(columns)) == SQLITE_ROW) names.emplace_back(ColumnText(columns, 0));
    f = rc == SQLITE_DONE ? Failure{} : Fail(rc, "read the table layout");
    sqlite3_finalize(columns);
    if (f.Code) return f;
    if (names.empty()) return {}; // a new file: the table is made when it is first written
    if (names != std::vector<std::string>{"key", "kind", "value"}) {
        std::string found;
        for (const std::string& n : names) found += (found.empty() ? "" : ", ") + n;
        // Not a store of ours, as much as a file that is no database at all.
        return Failure{SQLITE_NOTADB,
                       "its prefs table has the columns (" + found + ") instead of (key, kind, value)"};
    }
    return LoadEntries();
}

SqlitePreferenceStore::Failure SqlitePreferenceStore::LoadEntries() {
    PreferenceMap& entries = LoadedEntries();
    entries.Clear();
    sqlite3_stmt* all = nullptr;
    int rc = sqlite3_prepare_v2(m_Db, "SELECT key, kind, value FROM prefs", -1, &all, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "read entries");
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        const std::string_view key = ColumnText(all, 0);
        switch (sqlite3_column_int(all, 1)) {
            case k_KindInt: {
                sqlite3_int64 v = sqlite3_column_int64(all, 2);
                v = std::clamp<sqlite3_int64>(v, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max());
                entries.Set(key, static_cast<int32_t>(v));
                break;
            }
            case k_KindFloat:
                // SQLite stores NaN as NULL.
                entries.Set(key, sqlite3_column_type(all, 2) == SQLITE_NULL
                                     ? std::numeric_limits<float>::quiet_NaN()
                                     : static_cast<float>(sqlite3_column_double(all, 2)));
                break;
            case k_KindString: entries.Set(key, std::string(ColumnText(all, 2))); break;
        }
    }
    Failure f = rc == SQLITE_DONE ? Failure{} : Fail(rc, "read entries");
    sqlite3_finalize(all);
    return f;
}

SqlitePreferenceStore::Failure SqlitePreferenceStore::PrepareForWriting() {
    const char* sync =
        m_Options.Sync == eSync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    const std::string walPages = "PRAGMA wal_autocheckpoint=" + std::to_string(k_WalPages);
    for (const char* sql : {"PRAGMA journal_mode=WAL", sync, walPages.c_str(), k_Schema}) {
        const int rc = sqlite3_exec(m_Db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, sql);
    }
    if (m_Options.MaxBytes > 0) { // in pages of SQLite's default 4 KiB
        const std::string sql =
            "PRAGMA max_page_count=" + std::to_string(std::max<std::int64_t>(1, m_Options.MaxBytes / 4096));
        const int rc = sqlite3_exec(m_Db, sql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "limit the size");
    }
    struct Prepared {
        sqlite3_stmt** Target;
        const char* Sql;
    };
    for (Prepared p :
         {Prepared{&m_Upsert, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
          Prepared{&m_Delete, "DELETE FROM prefs WHERE key = ?1"},
          Prepared{&m_DeleteAll, "DELETE FROM prefs"}, Prepared{&m_Begin, "BEGIN IMMEDIATE"},
          Prepared{&m_Commit, "COMMIT"}, Prepared{&m_Rollback, "ROLLBACK"}}) {
        if (*p.Target) continue;
        const int rc = sqlite3_prepare_v3(m_Db, p.Sql, -1, SQLITE_PREPARE_PERSISTENT, p.Target, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "prepare");
    }
    m_ReadyToWrite = true;
    ReserveRoom();
    return {};
}

// Takes the room the store's writes need on the disk now, so that they succeed on a disk that
// something else fills once the game has started: spare pages inside the file, which SQLite uses
// before it grows the file (new keys, longer values), and the disk blocks its write-ahead log reaches
// before each fold. The log's blocks lie beyond its end (its size is unchanged, so SQLite sees
// nothing) and SQLite never shortens it while the store is open. What cannot be had (a nearly full
// disk, a file system without the call) is skipped: the store then relies on the other writers'
// free-space floors.
void SqlitePreferenceStore::ReserveRoom() {
    auto number = [&](const char* i_Sql, int i_Default) {
        sqlite3_stmt* s = nullptr;
        int value = i_Default;
        if (sqlite3_prepare_v2(m_Db, i_Sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            value = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        return value;
    };
    const int pageBytes = number("PRAGMA page_size", 4096);
    if (const int missing = k_SparePages - number("PRAGMA freelist_count", 0); missing > 0) {
        // A blob's pages go to the free list when its table is dropped, in the same transaction.
        const std::string sql = "SAVEPOINT spare; CREATE TABLE spare_pages(x); INSERT INTO spare_pages "
                                "VALUES(zeroblob(" +
                                std::to_string(missing * (pageBytes - 4)) +
                                ")); DROP TABLE spare_pages; RELEASE spare";
        if (sqlite3_exec(m_Db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK &&
            !sqlite3_get_autocommit(m_Db))
            sqlite3_exec(m_Db, "ROLLBACK TO spare; RELEASE spare", nullptr, nullptr, nullptr);
    }
    // Every page into the file itself, so that no fold has to grow it (a log left by a killed run,
    // or the spare pages just made; an empty log costs nothing).
    std::error_code ec;
    if (fs::file_size(m_File.string() + "-wal", ec) > 0 && !ec)
        sqlite3_exec(m_Db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
#if defined(FALLOC_FL_KEEP_SIZE) && defined(__linux__) // fallocate is Linux's (not in the page)
    constexpr off_t k_WalHeader = 32, k_FrameHeader = 24;
    const off_t length = k_WalHeader + static_cast<off_t>(k_WalReservedPages) * (pageBytes + k_FrameHeader);
    // The log SQLite has made; never created here, nor followed through a link.
    const int fd = open((m_File.string() + "-wal").c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) (void)fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length);
    close(fd);
#endif
}

bool SqlitePreferenceStore::OpenForReading(const Failure& i_WhyNotWritable) {
    ReadOnlyDatabase::Opened opened = ReadOnlyDatabase::Open(m_File, k_OpenWaitMs);
    m_Db = opened.Db;
    Failure f = m_Db ? Inspect() : Failure{opened.Code, "open: " + opened.Error};
    Close(true);
    if (f.Code) {
        LoadedEntries().Clear();
        return false;
    }
    m_Mode = eMode::ReadOnly;
    m_WalUnread = opened.WalUnread;
    if (m_Options.ReadOnly && m_WalUnread)
        m_OpenProblem = ReadOnlyProblem("it is opened for reading only");
    else if (!m_Options.ReadOnly)
        m_OpenProblem = ReadOnlyProblem(Reason(i_WhyNotWritable));
    return true;
}

std::string SqlitePreferenceStore::ReadOnlyProblem(const std::string& i_Why) const {
    const std::string head = "preference store '" + m_File.string() + "' cannot be written (" + i_Why + "): ";
    if (!m_WalUnread) return head + "its progress is loaded, but nothing changed in this run is saved";
    return head + "its progress is loaded as the file itself holds it, but its newest changes, in '" +
           m_File.string() + "-wal', could not be read, so some values may be older; nothing changed in " +
           "this run is saved";
}

void SqlitePreferenceStore::RunInMemory(const std::string& i_Why) {
    LoadedEntries().Clear();
    m_Mode = eMode::Memory;
    m_OpenProblem = "preference store '" + m_File.string() + "' cannot be used (" + i_Why +
                    "): the file is left as it is, and preferences are kept in memory for this run only";
}

void SqlitePreferenceStore::Close(bool i_KeepFileAsIs) {
    for (sqlite3_stmt** s : {&m_Upsert, &m_Delete, &m_DeleteAll, &m_Begin, &m_Commit, &m_Rollback}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    m_ReadyToWrite = false;
    if (!m_Db) return;
    // A file about to be moved aside, or only read, keeps its WAL as it was.
    if (i_KeepFileAsIs) sqlite3_db_config(m_Db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(m_Db);
    m_Db = nullptr;
}

// ----- failures ------------------------------------------------------------------------------

SqlitePreferenceStore::Failure SqlitePreferenceStore::Fail(int i_Code, std::string_view i_Step) const {
    std::string what(i_Step);
    what += ": ";
    what += m_Db ? sqlite3_errmsg(m_Db) : sqlite3_errstr(i_Code);
    if (const int os = m_Db ? sqlite3_system_errno(m_Db) : 0; os != 0) {
        what += " (";
        what += std::strerror(os);
        what += ")";
    }
    return Failure{i_Code, what};
}

// The reason a player can act on: a lock, a full disk, the rights on the file or its folder; else
// what SQLite said.
std::string SqlitePreferenceStore::Reason(const Failure& i_Failure) const {
    switch (i_Failure.Code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "another program holds a lock on it";
        case SQLITE_FULL:
            return m_Options.MaxBytes > 0 ? "it has reached its size limit" : "the disk is full";
        default: break;
    }
    return AccessProblem(m_File).value_or(i_Failure.What);
}

// ----- writing -------------------------------------------------------------------------------

bool SqlitePreferenceStore::OnChanged(std::string_view i_Key) {
    if (m_Unsaved.find(i_Key) == m_Unsaved.end()) m_Unsaved.emplace(i_Key);
    return StoreUnsaved();
}

bool SqlitePreferenceStore::OnCleared() {
    m_Unsaved.clear();
    m_ClearUnsaved = true;
    return StoreUnsaved();
}

bool SqlitePreferenceStore::OnSave() { return StoreUnsaved(); }

bool SqlitePreferenceStore::StoreUnsaved() {
    if (m_Unsaved.empty() && !m_ClearUnsaved) return true;
    if (m_Mode != eMode::ReadWrite) return false; // said once, at open
    Failure f = m_ReadyToWrite ? Failure{} : PrepareForWriting();
    if (!f.Code) f = WriteUnsaved();
    if (!f.Code) {
        m_Unsaved.clear();
        m_ClearUnsaved = false;
        if (m_FailureReported)
            ErrorReport::Warning("preference store '", m_File.string(),
                                 "' can be written again; the changes kept meanwhile are saved");
        m_FailureReported = false;
        return true;
    }
    if (!m_FailureReported)
        ErrorReport::Error("preference store '", m_File.string(), "': cannot save (", Reason(f), "); ",
                           Backlog(),
                           " change(s) are kept for this run and saved at the next write or at quit");
    m_FailureReported = true;
    return false;
}

// One transaction for the whole backlog; a single change commits on its own.
SqlitePreferenceStore::Failure SqlitePreferenceStore::WriteUnsaved() {
    const bool single = !m_ClearUnsaved && m_Unsaved.size() == 1;
    Failure f = single ? Failure{} : Step(m_Begin, "begin");
    if (f.Code) return f;
    if (m_ClearUnsaved) f = Step(m_DeleteAll, "delete every key");
    for (auto it = m_Unsaved.begin(); !f.Code && it != m_Unsaved.end(); ++it) {
        const PreferenceValue* value = Entries().FindValue(*it);
        if (!value) {
            BindKey(m_Delete, *it);
            f = Step(m_Delete, "delete");
            continue;
        }
        BindKey(m_Upsert, *it);
        sqlite3_bind_int(m_Upsert, 2, static_cast<int>(value->index()));
        if (const int32_t* i = std::get_if<int32_t>(value))
            sqlite3_bind_int(m_Upsert, 3, *i);
        else if (const float* x = std::get_if<float>(value))
            sqlite3_bind_double(m_Upsert, 3, *x);
        else {
            const std::string& s = std::get<std::string>(*value);
            sqlite3_bind_text(m_Upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        f = Step(m_Upsert, "store");
    }
    if (single) return f;
    if (!f.Code) f = Step(m_Commit, "commit");
    if (f.Code && !sqlite3_get_autocommit(m_Db)) Step(m_Rollback, "roll back");
    return f;
}

SqlitePreferenceStore::Failure SqlitePreferenceStore::Step(sqlite3_stmt* i_Statement,
                                                           std::string_view i_What) {
    const int rc = sqlite3_step(i_Statement);
    Failure f = rc == SQLITE_DONE || rc == SQLITE_ROW ? Failure{} : Fail(rc, i_What);
    sqlite3_reset(i_Statement);
    return f;
}

} // namespace th
