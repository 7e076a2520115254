#include "platform/device/SqlitePreferenceStore.h"

#include "platform/core/Log.h"
#include "platform/device/DataFolder.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <system_error>

namespace th {
namespace fs = std::filesystem;

namespace {
// Kinds as stored in the `kind` column: the PreferenceValue alternative index.
constexpr int k_KindInt = 0;
constexpr int k_KindFloat = 1;
constexpr int k_KindString = 2;

constexpr const char* k_Schema = "CREATE TABLE IF NOT EXISTS prefs("
                                 "key TEXT PRIMARY KEY NOT NULL, "
                                 "kind INTEGER NOT NULL CHECK(kind IN (0, 1, 2)), "
                                 "value) WITHOUT ROWID";

// Failures that mean this file cannot serve as our store, so it is moved aside. Busy, locked, full
// or out-of-memory say nothing about the file and must never cost the player the data.
bool IsUnusableFile(int i_Code) {
    switch (i_Code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_FORMAT:
        case SQLITE_ERROR: // our own statements failing: the table has another layout
            return true;
        default: return false;
    }
}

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
} // namespace

SqlitePreferenceStore::SqlitePreferenceStore(fs::path i_File, eSync i_Sync)
    : m_File(std::move(i_File)), m_Sync(i_Sync) {
    OpenError error = TryOpen(m_File.string());
    if (error.Code == SQLITE_OK) {
        m_Persistent = true;
        return;
    }
    Close(true);
    std::error_code ec;
    if (IsUnusableFile(error.Code) && fs::exists(fs::symlink_status(m_File, ec))) {
        Log::Error("preference store '", m_File.string(), "' is damaged or unreadable (", error.What,
                   "); moving it aside and starting a fresh store");
        m_MovedAside = DataFolder::MoveAside(m_File, {"-wal", "-shm"});
        if (!m_MovedAside.empty()) {
            m_Recovered = true;
            Log::Error("preference store: the damaged file is kept as '", m_MovedAside.string(), "'");
            error = TryOpen(m_File.string());
            if (error.Code == SQLITE_OK) {
                m_Persistent = true;
                return;
            }
            Close(true);
        }
    }
    Log::Error("preference store '", m_File.string(), "' cannot be used (", error.What,
               "); preferences are kept in memory for this run only");
    error = TryOpen(":memory:");
    if (error.Code != SQLITE_OK) {
        Log::Error("preference store: even an in-memory database failed (", error.What, ")");
        Close(true);
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() { Close(false); }

SqlitePreferenceStore::OpenError SqlitePreferenceStore::TryOpen(const std::string& i_Path) {
    m_Cache.Clear();
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    int rc = sqlite3_open_v2(i_Path.c_str(), &m_Db, flags, nullptr);
    auto fail = [&](int i_Code, std::string_view i_Step) {
        return OpenError{i_Code,
                         std::string(i_Step) + ": " + (m_Db ? sqlite3_errmsg(m_Db) : sqlite3_errstr(i_Code))};
    };
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_busy_timeout(m_Db, 2000);

    // The integrity check reads only, so a damaged file is still untouched when it is moved aside.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(m_Db, "PRAGMA integrity_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "integrity check");
    rc = sqlite3_step(check);
    if (rc != SQLITE_ROW) {
        OpenError e = fail(rc, "integrity check");
        sqlite3_finalize(check);
        return e;
    }
    const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    std::string answer = verdict ? verdict : "";
    sqlite3_finalize(check);
    if (answer != "ok") return OpenError{SQLITE_CORRUPT, "integrity check: " + answer};

    // Rows are read before anything is written, so a table of another layout is left as it was.
    sqlite3_stmt* exists = nullptr;
    rc = sqlite3_prepare_v2(m_Db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1,
                            &exists, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "read schema");
    rc = sqlite3_step(exists);
    sqlite3_finalize(exists);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc, "read schema");
    if (rc == SQLITE_ROW) {
        OpenError loaded = LoadEntries();
        if (loaded.Code != SQLITE_OK) return loaded;
    }

    const char* sync = m_Sync == eSync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    for (const char* sql : {"PRAGMA journal_mode=WAL", sync, k_Schema}) {
        rc = sqlite3_exec(m_Db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, sql);
    }

    struct Prepared {
        sqlite3_stmt** Target;
        const char* Sql;
    };
    for (Prepared p :
         {Prepared{&m_Upsert, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
          Prepared{&m_Delete, "DELETE FROM prefs WHERE key = ?1"},
          Prepared{&m_DeleteAll, "DELETE FROM prefs"}}) {
        rc = sqlite3_prepare_v3(m_Db, p.Sql, -1, SQLITE_PREPARE_PERSISTENT, p.Target, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "prepare");
    }

    return {};
}

SqlitePreferenceStore::OpenError SqlitePreferenceStore::LoadEntries() {
    auto fail = [&](int i_Code) {
        return OpenError{i_Code, std::string("read entries: ") + sqlite3_errmsg(m_Db)};
    };
    sqlite3_stmt* all = nullptr;
    int rc = sqlite3_prepare_v2(m_Db, "SELECT key, kind, value FROM prefs", -1, &all, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        const std::string_view key = ColumnText(all, 0);
        switch (sqlite3_column_int(all, 1)) {
            case k_KindInt: {
                sqlite3_int64 v = sqlite3_column_int64(all, 2);
                v = std::clamp<sqlite3_int64>(v, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max());
                m_Cache.Set(key, static_cast<int32_t>(v));
                break;
            }
            case k_KindFloat:
                // SQLite stores NaN as NULL.
                m_Cache.Set(key, sqlite3_column_type(all, 2) == SQLITE_NULL
                                     ? std::numeric_limits<float>::quiet_NaN()
                                     : static_cast<float>(sqlite3_column_double(all, 2)));
                break;
            case k_KindString: m_Cache.Set(key, std::string(ColumnText(all, 2))); break;
        }
    }
    OpenError result = rc == SQLITE_DONE ? OpenError{} : fail(rc);
    sqlite3_finalize(all);
    return result;
}

void SqlitePreferenceStore::Close(bool i_KeepFileAsIs) {
    for (sqlite3_stmt** s : {&m_Upsert, &m_Delete, &m_DeleteAll}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (!m_Db) return;
    // A file about to be moved aside keeps its WAL as it was: no checkpoint into a damaged file.
    if (i_KeepFileAsIs) sqlite3_db_config(m_Db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(m_Db);
    m_Db = nullptr;
}

bool SqlitePreferenceStore::Run(sqlite3_stmt* i_Statement, std::string_view i_What, std::string_view i_Key) {
    const int rc = sqlite3_step(i_Statement);
    sqlite3_reset(i_Statement);
    if (rc == SQLITE_DONE) return true;
    Log::Error("preference store '", m_File.string(), "': cannot ", i_What, " '", i_Key,
               "': ", sqlite3_errmsg(m_Db));
    return false;
}

bool SqlitePreferenceStore::Write(std::string_view i_Key, const PreferenceValue& i_Value) {
    if (!m_Upsert) {
        Log::Error("preference store '", m_File.string(), "' is not open; cannot store '", i_Key, "'");
        return false;
    }
    BindKey(m_Upsert, i_Key);
    sqlite3_bind_int(m_Upsert, 2, static_cast<int>(i_Value.index()));
    if (const int32_t* i = std::get_if<int32_t>(&i_Value))
        sqlite3_bind_int(m_Upsert, 3, *i);
    else if (const float* f = std::get_if<float>(&i_Value))
        sqlite3_bind_double(m_Upsert, 3, *f);
    else {
        const std::string& s = std::get<std::string>(i_Value);
        sqlite3_bind_text(m_Upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    return Run(m_Upsert, "store", i_Key);
}

bool SqlitePreferenceStore::SetInt(std::string_view i_Key, int32_t i_Value) {
    std::lock_guard lock(m_Mutex);
    if (!Write(i_Key, i_Value)) return false;
    m_Cache.Set(i_Key, i_Value);
    return true;
}

bool SqlitePreferenceStore::SetFloat(std::string_view i_Key, float i_Value) {
    std::lock_guard lock(m_Mutex);
    if (!Write(i_Key, i_Value)) return false;
    m_Cache.Set(i_Key, i_Value);
    return true;
}

bool SqlitePreferenceStore::SetString(std::string_view i_Key, std::string_view i_Value) {
    std::lock_guard lock(m_Mutex);
    PreferenceValue value{std::string(i_Value)};
    if (!Write(i_Key, value)) return false;
    m_Cache.Set(i_Key, std::move(value));
    return true;
}

int32_t SqlitePreferenceStore::GetInt(std::string_view i_Key, int32_t i_Default) const {
    std::lock_guard lock(m_Mutex);
    return m_Cache.Get<int32_t>(i_Key, i_Default);
}

float SqlitePreferenceStore::GetFloat(std::string_view i_Key, float i_Default) const {
    std::lock_guard lock(m_Mutex);
    return m_Cache.Get<float>(i_Key, i_Default);
}

std::string SqlitePreferenceStore::GetString(std::string_view i_Key, std::string_view i_Default) const {
    std::lock_guard lock(m_Mutex);
    return m_Cache.Get<std::string>(i_Key, i_Default);
}

std::vector<PreferenceEntry> SqlitePreferenceStore::SortedEntries() const {
    std::lock_guard lock(m_Mutex);
    return m_Cache.SortedEntries();
}

bool SqlitePreferenceStore::HasKey(std::string_view i_Key) const {
    std::lock_guard lock(m_Mutex);
    return m_Cache.Has(i_Key);
}

bool SqlitePreferenceStore::DeleteKey(std::string_view i_Key) {
    std::lock_guard lock(m_Mutex);
    if (!m_Delete) return false;
    BindKey(m_Delete, i_Key);
    if (!Run(m_Delete, "delete", i_Key)) return false;
    m_Cache.Erase(i_Key);
    return true;
}

bool SqlitePreferenceStore::DeleteAll() {
    std::lock_guard lock(m_Mutex);
    if (!m_DeleteAll) return false;
    if (!Run(m_DeleteAll, "delete", "every key")) return false;
    m_Cache.Clear();
    return true;
}

} // namespace th
