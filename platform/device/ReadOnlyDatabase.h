#pragma once
// Opening an SQLite database to read it only, also where its folder cannot be written.
#include <filesystem>
#include <string>

struct sqlite3;

namespace th {

/// SQLite reads a database in write-ahead-log mode through a shared-memory file (-shm) beside it,
/// which it must create when it is missing; in a folder the reader cannot write, a plain read-only
/// open then fails ("unable to open database file", "attempt to write a readonly database").
/// Open() tries, in order, and stops at the first that reads:
///  1. a plain read-only connection (the normal case; safe beside a running writer);
///  2. when a non-empty -wal file exists: the "unix-none" file system layer in exclusive locking
///     mode, so the log is indexed in the process's own memory: no -shm is needed and the newest
///     commits in the log are read; it takes no locks, and is tried only where the plain way cannot
///     take part in SQLite's locking anyway;
///  3. the file as it is on disk ("immutable"): right when there is no log; when there is one its
///     commits are missed, and WalUnread says so.
class ReadOnlyDatabase {
public:
    struct Opened {
        /// The connection, or nullptr; the caller closes it (sqlite3_close_v2).
        sqlite3* Db = nullptr;
        /// SQLite's (extended) result code of the last way tried when none read; else SQLITE_OK.
        int Code = 0;
        /// What SQLite said, when none read.
        std::string Error;
        /// The database has a write-ahead log whose commits could not be read: values may be older.
        bool WalUnread = false;
    };

    /// i_BusyMs: how long each read may wait for another program's lock.
    static Opened Open(const std::filesystem::path& i_File, int i_BusyMs);
    /// The "file:" URI of i_File with the query i_Query appended (e.g. "mode=ro").
    static std::string Uri(const std::filesystem::path& i_File, const std::string& i_Query);
};

} // namespace th
