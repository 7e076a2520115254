#pragma once
// The analytics log on disk: one SQLite database, one table per service, opened and written by
// background work (its own thread on the desktop, between frames in the page): "the worker".
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/BackgroundWork.h"
#include "platform/device/DiskSpace.h"
#include "platform/sdk/analytics/IAnalyticsSink.h"

struct sqlite3;
struct sqlite3_stmt;

namespace th {

/// Tables "facebook", "gameanalytics", "appsflyer" and "appmetrica", each with the columns
/// (id, session, seq, time, kind, name, params); params is a JSON object. Table "sessions" has one
/// row per run (id, started as UTC text, dropped). seq orders the rows of a session across tables.
///
/// Nothing here waits on the calling thread: the constructor only starts the worker, Write() only
/// queues the row (a bounded queue: when full, the oldest row is dropped and counted), and the
/// worker opens the file and commits batches in transactions, WAL journal, so a killed process
/// leaves a readable database. No SQLite call waits for a lock either: a file another program holds
/// a lock on keeps the rows queued, and they are written at the next write or Flush() once it is
/// free. A file that is not a readable database is moved aside (never deleted) and a fresh one is
/// made; when none can be opened the rows are dropped and counted.
///
/// The game's progress comes first on a filling disk: the log writes only while its file system
/// has more than Options::FreeFloor bytes free (or until a write finds the disk full); then it
/// stops for the run, gives back its write-ahead log and drops the rest of the run's rows.
/// Every problem is reported once, through ErrorReport.
/// Write, Flush and the accessors: one producer thread (the main thread).
class AnalyticsLog final : public IAnalyticsSink {
public:
    static constexpr const char* k_FileName = "analytics.sqlite3";
    static constexpr std::size_t k_DefaultCapacity = 8192;
    /// Free bytes the log leaves to the rest of the game (see DiskSpace).
    static constexpr std::uint64_t k_DefaultFreeFloor = DiskSpace::k_OptionalWritersFloor;

    struct Options {
        /// Rows waiting at most; at least 1.
        std::size_t Capacity = k_DefaultCapacity;
        /// False: the worker waits for StartWorker (tests that fill the queue).
        bool StartWorker = true;
        /// The log stops writing once its file system has this many bytes free or fewer.
        std::uint64_t FreeFloor = k_DefaultFreeFloor;
        /// Free bytes on the log's file system, asked before each batch (worker thread); empty: the
        /// operating system's figure. Nothing known (nullopt) counts as room.
        std::function<std::optional<std::uint64_t>()> FreeBytes = {};
    };

    /// What the worker's last attempt found.
    enum class eState {
        Pending,  ///< not tried yet
        Open,     ///< rows are written
        Locked,   ///< another program holds a lock: rows are kept and retried
        Stopped,  ///< the disk is (nearly) full: rows are dropped for the rest of the run
        Unusable, ///< no database could be opened: rows are dropped
    };

    /// The file is opened on the worker; the folder must exist. A new session row is made there.
    explicit AnalyticsLog(std::filesystem::path i_File);
    AnalyticsLog(std::filesystem::path i_File, Options i_Options);
    /// Writes what is queued if it can, then closes; what is left is counted and reported as dropped.
    ~AnalyticsLog() override;
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    /// Queues the row; never waits for the disk.
    void Write(AnalyticsRecord&& i_Record) override;
    /// Waits until the worker has tried to write every row queued so far (starts it if it was held
    /// back). The wait is the worker's one attempt: it never waits for a lock.
    void Flush() override;
    void StartWorker();

    /// The accessors tell what the worker found so far: call Flush() first to know how opening went.
    eState State() const;
    bool IsOpen() const { return State() == eState::Open; }
    /// Why the database could not be used as it should (empty when nothing was in the way).
    std::string Problem() const;
    /// True when the file was damaged at open and moved aside to MovedAsidePath().
    bool WasRecovered() const { return !MovedAsidePath().empty(); }
    std::filesystem::path MovedAsidePath() const;
    const std::filesystem::path& FilePath() const { return m_File; }
    /// This run's session number (0 until the session row is written).
    std::int64_t Session() const;
    /// Rows dropped so far: queue full, no database, a full disk, or a failed commit.
    std::uint64_t Dropped() const;

private:
    struct Queued {
        std::uint64_t Seq;
        AnalyticsRecord Record;
    };
    void Run();
    // Worker thread only, below: the connection is touched nowhere else while the worker runs.
    void Attempt(std::deque<Queued>& io_Batch, std::uint64_t i_Dropped);
    int Open(std::string& o_Error);
    int OpenSteps(std::string& o_Error);
    int Commit(std::deque<Queued>& io_Batch, std::uint64_t i_Dropped, std::string& o_Error);
    bool BelowFloor() const;
    void StopForRoom(const std::string& i_Why);
    void Close();
    void SetState(eState i_State, std::string i_Problem = {});

    std::filesystem::path m_File;
    std::size_t m_Capacity;
    Options m_Options;

    // Worker thread only.
    sqlite3* m_Db = nullptr;
    sqlite3_stmt* m_Insert[4] = {};
    sqlite3_stmt* m_UpdateDropped = nullptr;
    bool m_Checked = false;
    bool m_Ready = false;
    std::int64_t m_SessionId = 0;
    bool m_TriedFresh = false;
    bool m_ReportedLock = false;
    bool m_ReportedFailure = false;

    mutable std::mutex m_Mutex;
    std::deque<Queued> m_Queue;
    std::uint64_t m_NextSeq = 0;
    std::uint64_t m_Dropped = 0;
    std::uint64_t m_Asked = 0;    // attempts asked for (each write and each flush)
    std::uint64_t m_Answered = 0; // the m_Asked that the last finished attempt covered
    eState m_State = eState::Pending;
    std::string m_Problem;
    std::filesystem::path m_MovedAside;
    std::int64_t m_Session = 0;
    std::unique_ptr<BackgroundWork> m_Worker; // last: stopped before the rest goes
};

} // namespace th
