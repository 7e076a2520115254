#pragma once
#include "platform/device/CachedPreferenceStore.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace th {

/// The persistent preference store: one SQLite database (table `prefs`, one row per key with its kind
/// and value; see platform/device/README.md), WAL journal, prepared statements kept for the store's
/// life, every entry held in memory so reads never touch the file.
///
/// A write that returns true has been committed to the database's write-ahead log: it survives the
/// game being killed; what a power cut keeps is what the chosen eSync promises. A write that cannot
/// be committed (disk full, read-only file system, a lock held by another program) is not lost for
/// the session: reads see it, it stays unsaved and is retried with the next write and at Save(), and
/// the failure is reported once. No write waits for a lock.
///
/// At open, a writable store takes on the disk the room its writes need (free pages inside the file
/// for new keys, and the blocks its write-ahead log reaches before SQLite folds it back every 64
/// pages), so its writes succeed on a disk that something else fills after the game started.
///
/// At open, only a file that SQLite reports as damaged (not a database, corrupt, failing the
/// integrity check) or that holds a `prefs` table of another layout is moved aside and replaced by
/// a fresh store. A healthy file the game cannot write (permissions, a read-only folder or file
/// system, an I/O error, a lock) is never moved or replaced: it is read, so the progress in it
/// loads, and the session's changes stay in memory; a file that cannot even be read is left alone
/// and the store runs in memory. Every such case is reported once, naming the file and the reason.
/// One process at a time writes the file (the app holds the data folder's lock).
/// Threading: main thread intended; all calls are serialised by one mutex.
class SqlitePreferenceStore final : public CachedPreferenceStore {
public:
    /// How hard a commit waits for the disk. Normal (WAL, synchronous=NORMAL): the commit is with the
    /// operating system when the call returns, so a killed game loses nothing, while a power cut or
    /// kernel crash may lose the last commits (never the file's consistency). Full
    /// (synchronous=FULL): the WAL is also flushed to the disk at every commit, so a power cut loses
    /// nothing that returned, at several times the cost per write.
    enum class eSync { Normal, Full };
    /// How the file serves this run.
    enum class eMode {
        ReadWrite, ///< loaded, and writes go to the file
        ReadOnly,  ///< loaded, but the session's writes stay in memory
        Memory,    ///< nothing could be read: defaults, and the writes stay in memory
    };
    struct Options {
        eSync Sync = eSync::Normal;
        /// Open for reading only, on purpose (tools, tests): as for a file the game cannot write.
        bool ReadOnly = false;
        /// Largest size of the database file in bytes, 0 for no limit; a write past it fails as on a
        /// full disk.
        std::int64_t MaxBytes = 0;
    };

    /// The database's file name inside the data folder.
    static constexpr const char* k_FileName = "prefs.sqlite3";

    /// Opens (creating if needed) the database at i_File; the parent folder must exist.
    explicit SqlitePreferenceStore(std::filesystem::path i_File, eSync i_Sync = eSync::Normal);
    SqlitePreferenceStore(std::filesystem::path i_File, const Options& i_Options);
    /// Tries once more to store what is unsaved, and reports what is lost.
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    const std::filesystem::path& FilePath() const { return m_File; }
    eMode Mode() const { return m_Mode; }
    /// True when writes go to the file (eMode::ReadWrite).
    bool IsPersistent() const { return m_Mode == eMode::ReadWrite; }
    /// True when the file was damaged or of another layout at open and was moved aside.
    bool WasRecovered() const { return !m_MovedAside.empty(); }
    /// Where the damaged file went (empty unless WasRecovered()).
    const std::filesystem::path& MovedAsidePath() const { return m_MovedAside; }
    /// What kept the file from being used normally at open, naming the file and the reason; empty
    /// when nothing did (or it was opened read-only on purpose).
    const std::string& OpenProblem() const { return m_OpenProblem; }
    /// True when the file was read without the newest commits in its write-ahead log (a read-only
    /// folder that SQLite cannot index the log in): values may be older, and OpenProblem() says so.
    bool MissedNewestCommits() const { return m_WalUnread; }
    /// Entries changed in this run that are not in the file yet.
    std::size_t UnsavedCount() const;

protected:
    bool OnChanged(std::string_view i_Key) override;
    bool OnCleared() override;
    bool OnSave() override;

private:
    struct Failure {
        int Code = 0;
        std::string What;
        bool Damaged() const;
    };
    void Open();
    Failure Connect(const std::string& i_Name, int i_Flags);
    Failure Inspect();
    Failure LoadEntries();
    Failure PrepareForWriting();
    void ReserveRoom();
    void Close(bool i_KeepFileAsIs);
    bool OpenForReading(const Failure& i_WhyNotWritable);
    void RunInMemory(const std::string& i_Why);
    std::string ReadOnlyProblem(const std::string& i_Why) const;
    bool StoreUnsaved();
    Failure WriteUnsaved();
    Failure Step(sqlite3_stmt* i_Statement, std::string_view i_What);
    Failure Fail(int i_Code, std::string_view i_Step) const;
    std::string Reason(const Failure& i_Failure) const;
    std::size_t Backlog() const; // UnsavedCount() with m_Mutex held

    std::filesystem::path m_File;
    Options m_Options;
    eMode m_Mode = eMode::Memory;
    std::filesystem::path m_MovedAside;
    std::string m_OpenProblem;

    // Written under m_Mutex.
    std::set<std::string, std::less<>> m_Unsaved; // changed or deleted keys not yet in the file
    bool m_ClearUnsaved = false;                  // DeleteAll not yet in the file
    bool m_FailureReported = false;               // until a save succeeds again
    bool m_ReadyToWrite = false;                  // WAL, schema and statements in place
    bool m_WalUnread = false;                     // read without the commits in its -wal file

    sqlite3* m_Db = nullptr;
    sqlite3_stmt* m_Upsert = nullptr;
    sqlite3_stmt* m_Delete = nullptr;
    sqlite3_stmt* m_DeleteAll = nullptr;
    sqlite3_stmt* m_Begin = nullptr;
    sqlite3_stmt* m_Commit = nullptr;
    sqlite3_stmt* m_Rollback = nullptr;
};

} // namespace th
