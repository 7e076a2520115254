/*
 * Writes analytics rows to an SQLite file from a background worker, so callers only touch a queue
 * in memory. Write queues a row and wakes the worker; Run takes the whole queue, and Attempt opens
 * the file if needed and commits the batch. A locked file keeps the rows for a later try, while
 * other failures drop and count them; too little disk space or a file that cannot be opened ends
 * the log for the run. The mutex guards the queue, the counters and the published state, but not
 * the connection and its statements, which the worker uses alone until the destructor closes them.
 */
#include "platform/sdk/analytics/AnalyticsLog.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/core/ErrorReport.h"
#include "platform/device/DataFolder.h"

namespace th {

namespace {
// IF NOT EXISTS lets the script run again on an existing file or after a lock. OpenSteps uses
// ServiceName as the table name, so a new service needs a table of that name here.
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
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xff is 11, SQLITE_CORRUPT.
    const int primary = i_Code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsLock(int i_Code) {
    const int primary = i_Code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool IsFull(int i_Code) { return (i_Code & 0xff) == SQLITE_FULL; }
} // namespace

AnalyticsLog::AnalyticsLog(std::filesystem::path i_File) : AnalyticsLog(std::move(i_File), Options{}) {}

// The capacity is at least 1: with 0, Write would find 0 >= 0 and pop from an empty queue.
AnalyticsLog::AnalyticsLog(std::filesystem::path i_File, Options i_Options)
    : m_File(std::move(i_File)), m_Capacity(std::max<std::size_t>(1, i_Options.Capacity)),
      m_Options(std::move(i_Options)) {
    if (!m_Options.FreeBytes) {
        // A bare file name has an empty parent path, so the current folder is asked instead.
        const std::filesystem::path folder = m_File.has_parent_path() ? m_File.parent_path() : ".";
        m_Options.FreeBytes = [folder] { return DiskSpace::FreeBytes(folder); };
    }
    m_Asked = 1; // the worker's first try opens the file, rows or not
    if (m_Options.StartWorker) StartWorker();
}

AnalyticsLog::~AnalyticsLog() {
    // One last try at the rows still waiting. Those left after it were kept back by a lock, and
    // are counted and dropped below.
    Flush();
    std::size_t left = 0;
    {
        std::lock_guard lock(m_Mutex);
        left = m_Queue.size();
        m_Dropped += left;
        m_Queue.clear();
    }
    // The worker goes before the connection, since its attempts use m_Db and the statements
    // without a lock.
    m_Worker.reset();
    Close();
    if (left > 0)
        ErrorReport::Error("analytics log '", m_File.string(), "': ", left,
                           " row(s) could not be written before the game closed and are dropped");
}

void AnalyticsLog::StartWorker() {
    if (m_Worker) return;
    m_Worker = std::make_unique<BackgroundWork>([this] { Run(); });
    m_Worker->Wake();
}

void AnalyticsLog::Write(AnalyticsRecord&& i_Record) {
    {
        std::lock_guard lock(m_Mutex);
        if (m_State == eState::Stopped || m_State == eState::Unusable) {
            ++m_Dropped;
            return;
        }
        // A full queue gives up its oldest row. The row's number goes with it, so rows lost here
        // leave a gap in seq.
        if (m_Queue.size() >= m_Capacity) {
            m_Queue.pop_front();
            ++m_Dropped;
        }
        m_Queue.push_back({m_NextSeq++, std::move(i_Record)});
        ++m_Asked;
    }
    if (m_Worker) m_Worker->Wake();
}

// Raising m_Asked makes Run try again even without new rows, which gives rows kept by a lock
// another chance. Returning does not mean they are saved: if the lock still holds, they are back
// in the queue.
void AnalyticsLog::Flush() {
    StartWorker();
    {
        std::lock_guard lock(m_Mutex);
        ++m_Asked;
    }
    m_Worker->Wake();
    m_Worker->Finish(); // the attempt that covers this ask has ended
}

AnalyticsLog::eState AnalyticsLog::State() const {
    std::lock_guard lock(m_Mutex);
    return m_State;
}

std::string AnalyticsLog::Problem() const {
    std::lock_guard lock(m_Mutex);
    return m_Problem;
}

std::filesystem::path AnalyticsLog::MovedAsidePath() const {
    std::lock_guard lock(m_Mutex);
    return m_MovedAside;
}

std::int64_t AnalyticsLog::Session() const {
    std::lock_guard lock(m_Mutex);
    return m_Session;
}

std::uint64_t AnalyticsLog::Dropped() const {
    std::lock_guard lock(m_Mutex);
    return m_Dropped;
}

// One attempt at what is asked for; the background work runs it again after each new ask.
void AnalyticsLog::Run() {
    std::unique_lock lock(m_Mutex);
    if (m_Asked == m_Answered) return;
    // Taken together with the batch: a Write during the attempt raises m_Asked past this value, so
    // the next Run does not return early.
    const std::uint64_t asked = m_Asked;
    std::deque<Queued> batch;
    batch.swap(m_Queue);
    const std::uint64_t dropped = m_Dropped;
    // The disk work runs without the lock, so Write does not wait for it. Attempt also takes the
    // mutex itself, through State, SetState and drop.
    lock.unlock();
    Attempt(batch, dropped);
    lock.lock();
    // Rows a lock kept out go back before those queued meanwhile, the oldest dropped first.
    while (!batch.empty()) {
        // Taking from the back keeps the order: with 5 and 6 left and 7 queued meanwhile, 6 goes
        // in front, then 5, giving 5, 6, 7. A capacity of 2 then drops 5.
        m_Queue.push_front(std::move(batch.back()));
        batch.pop_back();
    }
    while (m_Queue.size() > m_Capacity) {
        m_Queue.pop_front();
        ++m_Dropped;
    }
    m_Answered = asked;
}

// An empty problem leaves the last text standing. m_SessionId is used without the lock by the
// worker; m_Session is the copy that Session() reads, renewed here.
void AnalyticsLog::SetState(eState i_State, std::string i_Problem) {
    std::lock_guard lock(m_Mutex);
    m_State = i_State;
    if (!i_Problem.empty()) m_Problem = std::move(i_Problem);
    m_Session = m_SessionId;
}

// One try at opening (if needed) and at writing the batch. Rows left in io_Batch are kept.
void AnalyticsLog::Attempt(std::deque<Queued>& io_Batch, std::uint64_t i_Dropped) {
    auto drop = [&] {
        std::lock_guard lock(m_Mutex);
        m_Dropped += io_Batch.size();
        io_Batch.clear();
    };
    const eState before = State();
    if (before == eState::Stopped || before == eState::Unusable) return drop();
    // Asked before the file is opened, so a disk short of room gets no new file. In the message
    // the shift turns bytes into MiB: 52428800 >> 20 is 50.
    if (BelowFloor()) {
        StopForRoom("its disk has " + std::to_string(m_Options.FreeFloor >> 20) + " MiB free or less");
        return drop();
    }
    std::string error;
    int rc = Open(error);
    if (rc == SQLITE_OK && !io_Batch.empty()) rc = Commit(io_Batch, i_Dropped, error);
    if (rc == SQLITE_OK) {
        io_Batch.clear();
        SetState(eState::Open);
        // SetState keeps the old text when given none, so the lock's message is cleared
        // separately. Resetting the flag lets a later lock be reported again.
        if (m_ReportedLock) {
            {
                std::lock_guard lock(m_Mutex);
                m_Problem.clear(); // the lock was the problem, and it went
            }
            ErrorReport::Warning("analytics log '", m_File.string(),
                                 "' can be written again; the rows kept are saved");
        }
        m_ReportedLock = false;
        return;
    }
    if (IsLock(rc)) {
        const std::string problem = "analytics log '" + m_File.string() +
                                    "' is locked by another program: rows are kept (up to " +
                                    std::to_string(m_Capacity) + ") and written once it is free";
        if (!m_ReportedLock) ErrorReport::Error(problem);
        m_ReportedLock = true;
        SetState(eState::Locked, problem);
        return;
    }
    if (IsFull(rc)) {
        StopForRoom("its disk is full");
        return drop();
    }
    // Without a session the opening itself failed, which ends the log for the run. With one, the
    // state stays as it is: this batch is lost, but the next is still tried.
    if (!m_SessionId) {
        const std::string problem = "analytics log '" + m_File.string() + "' cannot be used (" + error +
                                    "): analytics rows are dropped";
        ErrorReport::Error(problem);
        SetState(eState::Unusable, problem);
        Close();
        return drop();
    }
    // Once per run: a disk that fails keeps failing, and the game goes on without its log.
    if (!m_ReportedFailure)
        ErrorReport::Error("analytics log '", m_File.string(), "': a write failed (", error,
                           "); those rows are dropped");
    m_ReportedFailure = true;
    drop();
}

bool AnalyticsLog::BelowFloor() const {
    const std::optional<std::uint64_t> free = m_Options.FreeBytes();
    // Unknown free space counts as enough; exactly the floor counts as too little.
    return free && *free <= m_Options.FreeFloor;
}

// The rest of the run's rows are dropped, and the write-ahead log is folded into the file and cut
// to nothing, which gives its space back.
void AnalyticsLog::StopForRoom(const std::string& i_Why) {
    if (m_Db) sqlite3_exec(m_Db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    const std::string problem = "analytics log '" + m_File.string() + "': " + i_Why +
                                ", so it stops writing for this run to leave the room to the game's "
                                "progress; the rest of the run's analytics rows are dropped";
    ErrorReport::Error(problem);
    SetState(eState::Stopped, problem);
}

// Opens what is not open yet; a damaged file is moved aside once and a fresh one made.
int AnalyticsLog::Open(std::string& o_Error) {
    // OpenSteps sets m_SessionId last, so a value other than 0 means everything is open.
    if (m_SessionId) return SQLITE_OK;
    const int rc = OpenSteps(o_Error);
    if (!IsDamage(rc) || m_TriedFresh) return rc;
    m_TriedFresh = true;
    // Lets go of the file before it is moved, and resets m_Checked and m_Ready so that OpenSteps
    // repeats every step on the fresh one.
    Close();
    const std::filesystem::path aside = DataFolder::MoveAside(m_File, {"-wal", "-shm"});
    std::string problem = "analytics log '" + m_File.string() + "' was damaged (" + o_Error + ")";
    if (aside.empty()) {
        ErrorReport::Error(problem, "; it cannot be moved aside");
        return rc;
    }
    {
        std::lock_guard lock(m_Mutex);
        m_MovedAside = aside;
    }
    problem += "; moved aside to '" + aside.string() + "'";
    ErrorReport::Warning(problem);
    SetState(State(), problem);
    return OpenSteps(o_Error);
}

// Each step is done once: a retry after a lock goes on where the last try stopped.
int AnalyticsLog::OpenSteps(std::string& o_Error) {
    int rc = SQLITE_OK;
    auto fail = [&](const char* i_Step) {
        o_Error = std::string(i_Step) + ": " + (m_Db ? sqlite3_errmsg(m_Db) : sqlite3_errstr(rc));
        return rc;
    };
    if (!m_Db) {
        const int flags =
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE |
            SQLITE_OPEN_NOFOLLOW; // a link planted in the data folder is refused, not written through
        rc = sqlite3_open_v2(m_File.c_str(), &m_Db, flags, nullptr);
        // A failed open can still leave a handle that has to be closed. The message is read from
        // it first.
        if (rc != SQLITE_OK) {
            fail("open");
            Close();
            return rc;
        }
        sqlite3_busy_timeout(m_Db, 0); // a lock is a failed try, retried later, never a wait
    }
    if (!m_Checked) {
        // quick_check reads only, so a damaged file is untouched when it is moved aside.
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(m_Db, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc != SQLITE_OK) return fail("check");
        rc = sqlite3_step(check);
        const unsigned char* verdict = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
        // The text belongs to the statement, so it is copied before finalize frees it.
        const std::string answer = verdict ? reinterpret_cast<const char*>(verdict) : "";
        sqlite3_finalize(check);
        if (rc != SQLITE_ROW) return fail("check");
        // A sound file answers "ok"; anything else is returned as SQLITE_CORRUPT, which makes Open
        // treat the file as damaged.
        if (answer != "ok") {
            o_Error = "check: " + answer;
            return SQLITE_CORRUPT;
        }
        m_Checked = true;
    }
    if (!m_Ready) {
        for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", k_Schema}) {
            rc = sqlite3_exec(m_Db, sql, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return fail("schema");
        }
        // Table names come from the fixed service list; every value is bound.
        for (eAnalyticsService s : k_AnalyticsServices) {
            // A reference, so prepare stores the statement in m_Insert itself. A retry skips those
            // already prepared.
            sqlite3_stmt*& insert = m_Insert[static_cast<int>(s)];
            if (insert) continue;
            const std::string sql = "INSERT INTO " + std::string(ServiceName(s)) +
                                    "(session, seq, time, kind, name, params) VALUES(?1, ?2, ?3, ?4, ?5, ?6)";
            rc = sqlite3_prepare_v2(m_Db, sql.c_str(), -1, &insert, nullptr);
            if (rc != SQLITE_OK) return fail("prepare");
        }
        if (!m_UpdateDropped) {
            rc = sqlite3_prepare_v2(m_Db, "UPDATE sessions SET dropped = ?1 WHERE id = ?2", -1,
                                    &m_UpdateDropped, nullptr);
            if (rc != SQLITE_OK) return fail("prepare");
        }
        m_Ready = true;
    }
    sqlite3_stmt* session = nullptr;
    rc = sqlite3_prepare_v2(m_Db, "INSERT INTO sessions(started) VALUES(?1)", -1, &session, nullptr);
    if (rc != SQLITE_OK) return fail("session");
    const std::string started = UtcNow();
    sqlite3_bind_text(session, 1, started.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(session);
    sqlite3_finalize(session);
    if (rc != SQLITE_DONE) return fail("session");
    // SQLite numbers these rows from 1, which leaves 0 free to mean no session.
    m_SessionId = sqlite3_last_insert_rowid(m_Db);
    return SQLITE_OK;
}

// Works from any half-open state, and twice in a row, because finalizing null does nothing. The
// statements go before the connection they belong to.
void AnalyticsLog::Close() {
    for (sqlite3_stmt*& s : m_Insert) {
        sqlite3_finalize(s);
        s = nullptr;
    }
    sqlite3_finalize(m_UpdateDropped);
    m_UpdateDropped = nullptr;
    if (m_Db) sqlite3_close_v2(m_Db);
    m_Db = nullptr;
    m_Checked = false;
    m_Ready = false;
    m_SessionId = 0;
}

// The rows and the dropped total go into one transaction, all or none, so a batch kept after a
// lock can be written again without duplicates.
int AnalyticsLog::Commit(std::deque<Queued>& io_Batch, std::uint64_t i_Dropped, std::string& o_Error) {
    int rc = sqlite3_exec(m_Db, "BEGIN", nullptr, nullptr, nullptr);
    for (Queued& q : io_Batch) {
        if (rc != SQLITE_OK) break;
        const AnalyticsRecord& r = q.Record;
        sqlite3_stmt* s = m_Insert[static_cast<int>(r.Service)];
        const std::string params = r.Params.ToJson();
        const std::string_view kind = RecordKindName(r.Kind);
        sqlite3_bind_int64(s, 1, m_SessionId);
        sqlite3_bind_int64(s, 2, static_cast<sqlite3_int64>(q.Seq));
        sqlite3_bind_double(s, 3, r.Time);
        // SQLITE_STATIC makes no copy, so the texts must live until the bindings are cleared at
        // the end of this pass.
        sqlite3_bind_text(s, 4, kind.data(), static_cast<int>(kind.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 5, r.Name.data(), static_cast<int>(r.Name.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 6, params.data(), static_cast<int>(params.size()), SQLITE_STATIC);
        rc = sqlite3_step(s) == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(m_Db);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    if (rc == SQLITE_OK) {
        // i_Dropped is the run's total so far, not an increase: after 3 dropped rows and then 2
        // more, the row is set to 5.
        sqlite3_bind_int64(m_UpdateDropped, 1, static_cast<sqlite3_int64>(i_Dropped));
        sqlite3_bind_int64(m_UpdateDropped, 2, m_SessionId);
        rc = sqlite3_step(m_UpdateDropped) == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(m_Db);
        sqlite3_reset(m_UpdateDropped);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(m_Db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return rc;
    // Read before ROLLBACK, which would replace the message.
    o_Error = sqlite3_errmsg(m_Db);
    // Autocommit is on when no transaction is open, because BEGIN failed or SQLite has already
    // rolled back. One left open would make the next BEGIN fail.
    if (!sqlite3_get_autocommit(m_Db)) sqlite3_exec(m_Db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

} // namespace th
