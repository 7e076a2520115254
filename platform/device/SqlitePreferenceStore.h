#pragma once
#include "platform/device/IPreferenceStore.h"
#include "platform/device/PreferenceMap.h"

#include <filesystem>
#include <mutex>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace th {

/// The persistent preference store: one SQLite database (table `prefs`, one row per key with its kind
/// and value; see platform/device/README.md), WAL journal, prepared statements kept for the store's
/// life, and every entry cached in memory so reads never touch the file.
/// Every write is committed before the setter returns, so it survives the process being killed.
/// A file that is not a database, fails the integrity check or cannot be opened is moved aside
/// (never deleted), the failure is logged, and a fresh store is used; if even that fails the store
/// runs in memory for this run. One process at a time owns the file (the cache assumes it).
/// Threading: main thread intended; all calls are serialised by one mutex.
class SqlitePreferenceStore final : public IPreferenceStore {
public:
    /// How hard a commit waits for the disk. Normal (WAL, synchronous=NORMAL): the commit is in the
    /// OS before the call returns, so a killed process loses nothing; a power cut may lose the last
    /// commits. Full (synchronous=FULL): the WAL is fsynced on every commit as well.
    enum class eSync { Normal, Full };

    /// The database's file name inside the data folder.
    static constexpr const char* k_FileName = "prefs.sqlite3";

    /// Opens (creating if needed) the database at i_File; the parent folder must exist.
    explicit SqlitePreferenceStore(std::filesystem::path i_File, eSync i_Sync = eSync::Normal);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    bool SetInt(std::string_view i_Key, int32_t i_Value) override;
    bool SetFloat(std::string_view i_Key, float i_Value) override;
    bool SetString(std::string_view i_Key, std::string_view i_Value) override;
    int32_t GetInt(std::string_view i_Key, int32_t i_Default = 0) const override;
    float GetFloat(std::string_view i_Key, float i_Default = 0.0f) const override;
    std::string GetString(std::string_view i_Key, std::string_view i_Default = {}) const override;
    std::vector<PreferenceEntry> SortedEntries() const override;
    bool HasKey(std::string_view i_Key) const override;
    bool DeleteKey(std::string_view i_Key) override;
    bool DeleteAll() override;
    void Save() override {}

    const std::filesystem::path& FilePath() const { return m_File; }
    /// True when the file on disk was damaged or unreadable at open and was moved aside.
    bool WasRecovered() const { return m_Recovered; }
    /// Where the damaged file went (empty unless WasRecovered()).
    const std::filesystem::path& MovedAsidePath() const { return m_MovedAside; }
    /// False when no file could be opened and the store lives in memory for this run.
    bool IsPersistent() const { return m_Persistent; }

private:
    struct OpenError {
        int Code = 0;
        std::string What;
    };
    OpenError TryOpen(const std::string& i_Path);
    OpenError LoadEntries();
    void Close(bool i_KeepFileAsIs);
    bool Write(std::string_view i_Key, const PreferenceValue& i_Value);
    bool Run(sqlite3_stmt* i_Statement, std::string_view i_What, std::string_view i_Key);

    std::filesystem::path m_File;
    eSync m_Sync;
    bool m_Recovered = false;
    bool m_Persistent = false;
    std::filesystem::path m_MovedAside;

    mutable std::mutex m_Mutex;
    PreferenceMap m_Cache;
    sqlite3* m_Db = nullptr;
    sqlite3_stmt* m_Upsert = nullptr;
    sqlite3_stmt* m_Delete = nullptr;
    sqlite3_stmt* m_DeleteAll = nullptr;
};

} // namespace th
