#pragma once
// Test helper: counts SQLite's waits on a lock while it is alive.
#include <sqlite3.h>

#include <atomic>

namespace th::test {

/// Registers a file system layer (the default one, for connections opened while it lives) whose
/// only change is to count sleeps. SQLite's busy handler sleeps through it, so a call that waits for
/// a lock shows up here however fast or loaded the machine is, on any thread.
class SqliteSleeps {
public:
    SqliteSleeps() : m_Vfs(*Base()) {
        m_Vfs.zName = "th-counted-sleeps";
        m_Vfs.xSleep = [](sqlite3_vfs*, int i_Us) {
            ++s_Count;
            return Base()->xSleep(Base(), i_Us);
        };
        sqlite3_vfs_register(&m_Vfs, 1);
    }
    ~SqliteSleeps() { sqlite3_vfs_unregister(&m_Vfs); }
    SqliteSleeps(const SqliteSleeps&) = delete;
    SqliteSleeps& operator=(const SqliteSleeps&) = delete;
    void Reset() { s_Count = 0; }
    int Count() const { return s_Count; }

private:
    static sqlite3_vfs* Base() {
        static sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
        return base;
    }
    static inline std::atomic<int> s_Count{0};
    sqlite3_vfs m_Vfs;
};

} // namespace th::test
