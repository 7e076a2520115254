#include "platform/sdk/analytics/AnalyticsLog.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/device/DataFolder.h"

namespace th {

namespace {
constexpr const char* k_Schema = R"sql(
CREATE TABLE IF NOT EXISTS sessions(id INTEGER PRIMARY KEY, started TEXT NOT NULL, dropped INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS facebook(id INTEGER PRIMARY KEY, session INTEGER NOT NULL, seq INTEGER NOT NULL, time REAL NOT NULL, kind TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS gameanalytics(id INTEGER PRIMARY KEY, session INTEGER NOT NULL, seq INTEGER NOT NULL, time REAL NOT NULL, kind TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS appsflyer(id INTEGER PRIMARY KEY, session INTEGER NOT NULL, seq INTEGER NOT NULL, time REAL NOT NULL, kind TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS appmetrica(id INTEGER PRIMARY KEY, session INTEGER NOT NULL, seq INTEGER NOT NULL, time REAL NOT NULL, kind TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL);
)sql";

std::string UtcNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

bool IsDamage(int i_Code) {
    const int primary = i_Code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}
} // namespace

AnalyticsLog::AnalyticsLog(std::filesystem::path i_File) : AnalyticsLog(std::move(i_File), Options{}) {}

AnalyticsLog::AnalyticsLog(std::filesystem::path i_File, Options i_Options)
    : m_File(std::move(i_File)), m_Capacity(std::max<std::size_t>(1, i_Options.Capacity)) {
    std::string error;
    int code = SQLITE_OK;
    if (!TryOpen(error, code)) {
        Close();
        if (IsDamage(code)) {
            m_MovedAside = DataFolder::MoveAside(m_File, {"-wal", "-shm"});
            m_Problem = "analytics log '" + m_File.string() + "' was damaged (" + error + ")";
            if (!m_MovedAside.empty() && TryOpen(error, code)) {
                m_Problem += "; moved aside to '" + m_MovedAside.string() + "'";
            } else {
                Close();
                m_Problem += "; could not start a fresh one (" + error + "): analytics rows are dropped";
            }
        } else {
            m_Problem = "analytics log '" + m_File.string() + "' cannot be used (" + error +
                        "): analytics rows are dropped";
        }
    }
    if (i_Options.StartWorker) StartWorker();
}

AnalyticsLog::~AnalyticsLog() {
    Flush();
    m_Worker.reset();
    Close();
}

bool AnalyticsLog::TryOpen(std::string& o_Error, int& o_Code) {
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    o_Code = sqlite3_open_v2(m_File.c_str(), &m_Db, flags, nullptr);
    auto fail = [&](const char* i_Step) {
        o_Error = std::string(i_Step) + ": " + (m_Db ? sqlite3_errmsg(m_Db) : sqlite3_errstr(o_Code));
        return false;
    };
    if (o_Code != SQLITE_OK) return fail("open");
    sqlite3_busy_timeout(m_Db, 2000);
    // quick_check reads only, so a damaged file is untouched when it is moved aside.
    sqlite3_stmt* check = nullptr;
    o_Code = sqlite3_prepare_v2(m_Db, "PRAGMA quick_check", -1, &check, nullptr);
    if (o_Code != SQLITE_OK) return fail("check");
    o_Code = sqlite3_step(check);
    const unsigned char* verdict = o_Code == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
    const std::string answer = verdict ? reinterpret_cast<const char*>(verdict) : "";
    sqlite3_finalize(check);
    if (o_Code != SQLITE_ROW) return fail("check");
    if (answer != "ok") {
        o_Code = SQLITE_CORRUPT;
        o_Error = "check: " + answer;
        return false;
    }
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", k_Schema}) {
        o_Code = sqlite3_exec(m_Db, sql, nullptr, nullptr, nullptr);
        if (o_Code != SQLITE_OK) return fail("schema");
    }
    // Table names come from the fixed service list; every value is bound.
    for (eAnalyticsService s : k_AnalyticsServices) {
        const std::string sql = "INSERT INTO " + std::string(ServiceName(s)) +
                                "(session, seq, time, kind, name, params) VALUES(?1, ?2, ?3, ?4, ?5, ?6)";
        o_Code = sqlite3_prepare_v2(m_Db, sql.c_str(), -1, &m_Insert[static_cast<int>(s)], nullptr);
        if (o_Code != SQLITE_OK) return fail("prepare");
    }
    o_Code = sqlite3_prepare_v2(m_Db, "UPDATE sessions SET dropped = ?1 WHERE id = ?2", -1, &m_UpdateDropped,
                                nullptr);
    if (o_Code != SQLITE_OK) return fail("prepare");
    sqlite3_stmt* session = nullptr;
    o_Code = sqlite3_prepare_v2(m_Db, "INSERT INTO sessions(started) VALUES(?1)", -1, &session, nullptr);
    if (o_Code != SQLITE_OK) return fail("session");
    const std::string started = UtcNow();
    sqlite3_bind_text(session, 1, started.c_str(), -1, SQLITE_TRANSIENT);
    o_Code = sqlite3_step(session);
    sqlite3_finalize(session);
    if (o_Code != SQLITE_DONE) return fail("session");
    o_Code = SQLITE_OK;
    m_Session = sqlite3_last_insert_rowid(m_Db);
    return true;
}

void AnalyticsLog::Close() {
    for (sqlite3_stmt*& s : m_Insert) {
        sqlite3_finalize(s);
        s = nullptr;
    }
    sqlite3_finalize(m_UpdateDropped);
    m_UpdateDropped = nullptr;
    if (m_Db) sqlite3_close_v2(m_Db);
    m_Db = nullptr;
    m_Session = 0;
}

void AnalyticsLog::StartWorker() {
    if (m_Worker) return;
    m_Worker = std::make_unique<BackgroundWork>([this] { CommitQueued(); });
    m_Worker->Wake();
}

void AnalyticsLog::Write(AnalyticsRecord&& i_Record) {
    {
        std::lock_guard lock(m_Mutex);
        if (!m_Db) {
            ++m_Dropped;
            return;
        }
        if (m_Queue.size() >= m_Capacity) {
            m_Queue.pop_front();
            ++m_Dropped;
        }
        m_Queue.push_back({m_NextSeq++, std::move(i_Record)});
    }
    if (m_Worker) m_Worker->Wake();
}

void AnalyticsLog::Flush() {
    StartWorker();
    m_Worker->Finish();
}

std::uint64_t AnalyticsLog::Dropped() const {
    std::lock_guard lock(m_Mutex);
    return m_Dropped;
}

void AnalyticsLog::CommitQueued() {
    std::deque<Queued> batch;
    std::uint64_t dropped = 0;
    {
        std::lock_guard lock(m_Mutex);
        batch.swap(m_Queue);
        dropped = m_Dropped;
    }
    if (!batch.empty()) Commit(batch, dropped);
}

// The worker only (the connection is not touched elsewhere once the worker runs).
void AnalyticsLog::Commit(std::deque<Queued>& io_Batch, std::uint64_t i_Dropped) {
    int rc = sqlite3_exec(m_Db, "BEGIN", nullptr, nullptr, nullptr);
    for (Queued& q : io_Batch) {
        if (rc != SQLITE_OK) break;
        const AnalyticsRecord& r = q.Record;
        sqlite3_stmt* s = m_Insert[static_cast<int>(r.Service)];
        const std::string params = r.Params.ToJson();
        const std::string_view kind = RecordKindName(r.Kind);
        sqlite3_bind_int64(s, 1, m_Session);
        sqlite3_bind_int64(s, 2, static_cast<sqlite3_int64>(q.Seq));
        sqlite3_bind_double(s, 3, r.Time);
        sqlite3_bind_text(s, 4, kind.data(), static_cast<int>(kind.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 5, r.Name.data(), static_cast<int>(r.Name.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 6, params.data(), static_cast<int>(params.size()), SQLITE_STATIC);
        rc = sqlite3_step(s) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(m_Db);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    if (rc == SQLITE_OK) {
        sqlite3_bind_int64(m_UpdateDropped, 1, static_cast<sqlite3_int64>(i_Dropped));
        sqlite3_bind_int64(m_UpdateDropped, 2, m_Session);
        rc = sqlite3_step(m_UpdateDropped) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(m_Db);
        sqlite3_reset(m_UpdateDropped);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(m_Db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return;
    const std::string why = sqlite3_errmsg(m_Db);
    sqlite3_exec(m_Db, "ROLLBACK", nullptr, nullptr, nullptr);
    std::lock_guard lock(m_Mutex);
    m_Dropped += io_Batch.size();
    // Once per run: a disk that fails keeps failing, and the game goes on without its log.
    if (!m_ReportedFailure)
        std::fprintf(stderr, "tidyhand: analytics log '%s': a write failed (%s); those rows are dropped\n",
                     m_File.c_str(), why.c_str());
    m_ReportedFailure = true;
}

} // namespace th
