/*
 * Opens an SQLite file for reading by running up to three attempts through one helper, which
 * yields either a live connection or a null one with its code and message. A later attempt runs
 * only after an access failure, so a lock or damage is returned from the attempt that met it.
 */
#include "platform/device/ReadOnlyDatabase.h"

#include <sqlite3.h>

#include <cctype>
#include <cstring>
#include <system_error>

namespace th {
namespace fs = std::filesystem;

namespace {
bool IsAccessProblem(int i_Code) {
    // Extended codes keep the primary code in their low byte: SQLITE_READONLY_DIRECTORY, 1544,
    // gives 8, SQLITE_READONLY.
    const int primary = i_Code & 0xff;
    return primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY;
}

// Opens and reads the header (which reads the log too); the connection is kept only when it read.
ReadOnlyDatabase::Opened TryWay(const std::string& i_Name, int i_Flags, const char* i_Setup, int i_BusyMs) {
    ReadOnlyDatabase::Opened o;
    o.Code = sqlite3_open_v2(i_Name.c_str(), &o.Db,
                             i_Flags | SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                             nullptr);
    if (o.Db) sqlite3_busy_timeout(o.Db, i_BusyMs);
    // Must precede the first read: exclusive locking avoids the -shm only if set before the log is
    // first accessed.
    if (o.Code == SQLITE_OK && i_Setup) o.Code = sqlite3_exec(o.Db, i_Setup, nullptr, nullptr, nullptr);
    if (o.Code == SQLITE_OK) o.Code = sqlite3_exec(o.Db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    if (o.Code == SQLITE_OK) return o;
    // Copied before the close, since the message belongs to the connection.
    o.Error = o.Db ? sqlite3_errmsg(o.Db) : sqlite3_errstr(o.Code);
    sqlite3_close_v2(o.Db);
    o.Db = nullptr;
    return o;
}
} // namespace

std::string ReadOnlyDatabase::Uri(const fs::path& i_File, const std::string& i_Query) {
    static const char* k_Hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char ch : fs::absolute(i_File).string()) {
        // A '?' (0x3F) becomes %3F; left bare it would end the path and start the query.
        if (std::isalnum(ch) || std::strchr("/-._~", ch)) {
            uri += static_cast<char>(ch);
        } else {
            uri += '%';
            uri += k_Hex[ch >> 4];
            uri += k_Hex[ch & 15];
        }
    }
    return uri + "?" + i_Query;
}

ReadOnlyDatabase::Opened ReadOnlyDatabase::Open(const fs::path& i_File, int i_BusyMs) {
    Opened plain = TryWay(i_File.string(), 0, nullptr, i_BusyMs);
    if (plain.Db || !IsAccessProblem(plain.Code)) return plain;
    std::error_code ec;
    const fs::path wal = i_File.string() + "-wal";
    // A failed file_size returns the largest value, which passes the > 0 test, so ec is checked
    // last.
    const bool hasWal = fs::is_regular_file(wal, ec) && fs::file_size(wal, ec) > 0 && !ec;
    if (hasWal) {
        Opened privateIndex = TryWay(Uri(i_File, "mode=ro&vfs=unix-none"), SQLITE_OPEN_URI,
                                     "PRAGMA locking_mode=EXCLUSIVE", i_BusyMs);
        if (privateIndex.Db || !IsAccessProblem(privateIndex.Code)) return privateIndex;
    }
    Opened asOnDisk = TryWay(Uri(i_File, "mode=ro&immutable=1"), SQLITE_OPEN_URI, nullptr, i_BusyMs);
    asOnDisk.WalUnread = asOnDisk.Db && hasWal;
    return asOnDisk;
}

} // namespace th
