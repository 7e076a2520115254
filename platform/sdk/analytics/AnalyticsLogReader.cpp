/*
 * Reads a SQLite analytics log back into plain structs. The constructor opens the file and checks
 * for a sessions table, so Rows() and Sessions() start from a usable connection. Both prepare
 * their own statement, copy the rows out and finalise before returning. A read that ends early
 * throws through Fail(), so a caller gets the whole result or none.
 */
#include "platform/sdk/analytics/AnalyticsLogReader.h"

#include <sqlite3.h>

#include "platform/device/ReadOnlyDatabase.h"

#include <algorithm>
#include <stdexcept>

namespace th {

namespace {
// SQL NULL arrives as a null pointer, which std::string must not be built from; it becomes empty
// text.
std::string Text(sqlite3_stmt* i_S, int i_Col) {
    const unsigned char* t = sqlite3_column_text(i_S, i_Col);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// Finalises on every path out.
struct Statement {
    sqlite3_stmt* S = nullptr;
    ~Statement() { sqlite3_finalize(S); }
};
} // namespace

AnalyticsLogReader::AnalyticsLogReader(const std::filesystem::path& i_File) : m_File(i_File) {
    std::error_code ec;
    // With the error_code overload a failed lookup yields false instead of a filesystem_error, so
    // it ends in the same runtime_error as a missing file.
    if (!std::filesystem::is_regular_file(m_File, ec))
        throw std::runtime_error("no analytics log at '" + m_File.string() + "'");
    // A constructor that throws runs no destructor: the connection is closed here on every failure.
    try {
        // Also where the reader may not write the log's folder (another user's log).
        ReadOnlyDatabase::Opened opened = ReadOnlyDatabase::Open(m_File, 2000);
        m_Db = opened.Db;
        m_WalUnread = opened.WalUnread;
        if (!m_Db) throw std::runtime_error("analytics log '" + m_File.string() + "': open: " + opened.Error);
        // Declared inside the try block: unwinding finalises it before the handler closes the
        // connection.
        Statement s;
        if (sqlite3_prepare_v2(
                m_Db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'sessions'", -1,
                &s.S, nullptr) != SQLITE_OK ||
            sqlite3_step(s.S) != SQLITE_ROW)
            Fail("read schema");
        if (sqlite3_column_int(s.S, 0) != 1)
            throw std::runtime_error("'" + m_File.string() + "' is not an analytics log (no sessions table)");
    } catch (...) {
        sqlite3_close_v2(m_Db);
        m_Db = nullptr;
        throw;
    }
}

AnalyticsLogReader::~AnalyticsLogReader() { sqlite3_close_v2(m_Db); }

// sqlite3_errmsg describes the connection's latest call, so call this straight after the failure,
// before any other SQLite call.
void AnalyticsLogReader::Fail(const std::string& i_What) const {
    throw std::runtime_error("analytics log '" + m_File.string() + "': " + i_What + ": " +
                             (m_Db ? sqlite3_errmsg(m_Db) : "out of memory"));
}

std::vector<AnalyticsLogRow> AnalyticsLogReader::Rows(std::optional<eAnalyticsService> i_Service,
                                                      std::int64_t i_SinceSession) const {
    std::vector<AnalyticsLogRow> rows;
    for (eAnalyticsService service : k_AnalyticsServices) {
        if (i_Service && *i_Service != service) continue;
        // The table name comes from the fixed service list; the session bound is bound.
        const std::string sql = "SELECT session, seq, time, kind, name, params FROM " +
                                std::string(ServiceName(service)) + " WHERE session >= ?1";
        Statement s;
        if (sqlite3_prepare_v2(m_Db, sql.c_str(), -1, &s.S, nullptr) != SQLITE_OK) Fail("read " + sql);
        sqlite3_bind_int64(s.S, 1, i_SinceSession);
        int rc;
        while ((rc = sqlite3_step(s.S)) == SQLITE_ROW)
            rows.push_back({service, sqlite3_column_int64(s.S, 0), sqlite3_column_int64(s.S, 1),
                            sqlite3_column_double(s.S, 2), Text(s.S, 3), Text(s.S, 4), Text(s.S, 5)});
        // The loop also stops on an error; without this check a partly read table would pass for a
        // complete one.
        if (rc != SQLITE_DONE) Fail("read table " + std::string(ServiceName(service)));
    }
    // Rows arrive table by table, but seq runs across the tables of a session. If one table gives
    // seq 0 and 3 and the next gives 1, the result is 0, 1, 3. Rows equal in both keep the service
    // list's order.
    std::stable_sort(rows.begin(), rows.end(), [](const AnalyticsLogRow& a, const AnalyticsLogRow& b) {
        return a.Session != b.Session ? a.Session < b.Session : a.Seq < b.Seq;
    });
    return rows;
}

std::vector<AnalyticsLogSession> AnalyticsLogReader::Sessions() const {
    std::vector<AnalyticsLogSession> out;
    Statement s;
    if (sqlite3_prepare_v2(m_Db, "SELECT id, started, dropped FROM sessions ORDER BY id", -1, &s.S,
                           nullptr) != SQLITE_OK)
        Fail("read sessions");
    int rc;
    while ((rc = sqlite3_step(s.S)) == SQLITE_ROW)
        out.push_back({sqlite3_column_int64(s.S, 0), Text(s.S, 1), sqlite3_column_int64(s.S, 2)});
    if (rc != SQLITE_DONE) Fail("read sessions");
    return out;
}

} // namespace th
