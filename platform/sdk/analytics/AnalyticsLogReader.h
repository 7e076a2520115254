#pragma once
// Reads the analytics log back (the `tidyhand events` command, tests).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/analytics/AnalyticsRecord.h"

struct sqlite3;

namespace th {

struct AnalyticsLogRow {
    eAnalyticsService Service = eAnalyticsService::Facebook;
    std::int64_t Session = 0;
    std::int64_t Seq = 0;
    double Time = 0;
    std::string Kind;
    std::string Name;
    /// The parameters as stored: a JSON object.
    std::string Params;
};

struct AnalyticsLogSession {
    std::int64_t Id = 0;
    std::string Started;
    std::int64_t Dropped = 0;
};

/// Opens the database read-only; safe while a game writes to it, and works without the right to
/// write its folder. Not thread-safe.
class AnalyticsLogReader {
public:
    /// Throws std::runtime_error naming the file when it is missing or is not an analytics log.
    explicit AnalyticsLogReader(const std::filesystem::path& i_File);
    ~AnalyticsLogReader();
    AnalyticsLogReader(const AnalyticsLogReader&) = delete;
    AnalyticsLogReader& operator=(const AnalyticsLogReader&) = delete;

    /// Rows of sessions i_SinceSession and later, of one service or all, in the order they were
    /// written (session, then seq). Throws std::runtime_error on a read error.
    std::vector<AnalyticsLogRow> Rows(std::optional<eAnalyticsService> i_Service = std::nullopt,
                                      std::int64_t i_SinceSession = 0) const;
    std::vector<AnalyticsLogSession> Sessions() const;
    /// True when the newest rows, still in the log's write-ahead file, could not be read.
    bool MissedNewestRows() const { return m_WalUnread; }

private:
    [[noreturn]] void Fail(const std::string& i_What) const;

    std::filesystem::path m_File;
    sqlite3* m_Db = nullptr;
    bool m_WalUnread = false;
};

} // namespace th
