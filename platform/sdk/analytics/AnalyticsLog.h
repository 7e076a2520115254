#pragma once
// The analytics log on disk: one SQLite database, one table per service, written in the background.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/BackgroundWork.h"
#include "platform/sdk/analytics/IAnalyticsSink.h"

struct sqlite3;
struct sqlite3_stmt;

namespace th {

/// Tables "facebook", "gameanalytics", "appsflyer" and "appmetrica", each with the columns
/// (id, session, seq, time, kind, name, params); params is a JSON object. Table "sessions" has one
/// row per run (id, started as UTC text, dropped). seq orders the rows of a session across tables.
/// Write() only queues the row (a bounded queue: when full, the oldest row is dropped and counted),
/// and background work (BackgroundWork) commits batches in transactions, WAL journal, so a killed process leaves a
/// readable database. A file that is not a readable database is moved aside (never deleted) and a
/// fresh one is made; when none can be opened the rows are dropped and counted.
/// Write, Flush and the accessors: one producer thread (the main thread).
class AnalyticsLog final : public IAnalyticsSink {
public:
    static constexpr const char* k_FileName = "analytics.sqlite3";
    static constexpr std::size_t k_DefaultCapacity = 8192;

    struct Options {
        /// Rows waiting at most; at least 1.
        std::size_t Capacity = k_DefaultCapacity;
        /// False: the worker waits for StartWorker (tests that fill the queue).
        bool StartWorker = true;
    };

    /// Opens or creates the database at i_File; the folder must exist. Starts a new session row.
    explicit AnalyticsLog(std::filesystem::path i_File);
    AnalyticsLog(std::filesystem::path i_File, Options i_Options);
    /// Writes what is queued, then closes.
    ~AnalyticsLog() override;
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    /// Queues the row; never waits for the disk.
    void Write(AnalyticsRecord&& i_Record) override;
    /// Waits until every queued row is committed (starts the worker if it was held back).
    void Flush() override;
    void StartWorker();

    bool IsOpen() const { return m_Db != nullptr; }
    /// Why the database could not be used (empty when it is open and was not recovered).
    const std::string& Problem() const { return m_Problem; }
    /// True when the file was damaged at open and moved aside to MovedAsidePath().
    bool WasRecovered() const { return !m_MovedAside.empty(); }
    const std::filesystem::path& MovedAsidePath() const { return m_MovedAside; }
    const std::filesystem::path& FilePath() const { return m_File; }
    /// This run's session number (0 when the database is not open).
    std::int64_t Session() const { return m_Session; }
    /// Rows dropped so far: queue full, no database, or a failed commit.
    std::uint64_t Dropped() const;

private:
    struct Queued {
        std::uint64_t Seq;
        AnalyticsRecord Record;
    };
    bool TryOpen(std::string& o_Error, int& o_Code);
    void Close();
    void CommitQueued();
    void Commit(std::deque<Queued>& io_Batch, std::uint64_t i_Dropped);

    std::filesystem::path m_File;
    std::size_t m_Capacity;
    std::filesystem::path m_MovedAside;
    std::string m_Problem;
    sqlite3* m_Db = nullptr;
    sqlite3_stmt* m_Insert[4] = {};
    sqlite3_stmt* m_UpdateDropped = nullptr;
    std::int64_t m_Session = 0;

    mutable std::mutex m_Mutex;
    std::deque<Queued> m_Queue;
    std::uint64_t m_NextSeq = 0;
    std::uint64_t m_Dropped = 0;
    bool m_ReportedFailure = false;
    std::unique_ptr<BackgroundWork> m_Worker; // last: stopped before the rest goes
};

} // namespace th
