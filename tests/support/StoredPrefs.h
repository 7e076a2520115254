#pragma once
// One stored preference read straight from a preference database, as the sqlite3 command prints it,
// for tests that check what a run of the game left on disk.
#include <filesystem>
#include <string>

#include <sqlite3.h>

namespace th::test {

/// The value stored under i_Key in the prefs table of the database at i_Db, or i_Missing when the
/// file, the table or the key is not there. Opens the file read-only and never creates it.
inline std::string StoredPref(const std::filesystem::path& i_Db, const std::string& i_Key,
                              const std::string& i_Missing = "<missing>") {
    sqlite3* db = nullptr;
    std::string out = i_Missing;
    if (sqlite3_open_v2(i_Db.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, i_Key.c_str(), -1, SQLITE_TRANSIENT);
        if (st && sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

} // namespace th::test
