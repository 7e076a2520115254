#pragma once
// One game at a time per data folder.
#include <filesystem>
#include <string>

namespace th {

/// An exclusive advisory lock (flock) on "tidyhand.lock" in a data folder, held while the object
/// lives. The system releases it when the process ends, however it ends, so a game that crashed
/// never blocks the next one. The file keeps the holder's process id, for the message of a game
/// that finds it taken. Programs the game starts do not inherit it. Main thread.
class DataFolderLock {
public:
    static constexpr const char* k_FileName = "tidyhand.lock";
    enum class eState {
        Held,          ///< this process holds the folder
        HeldElsewhere, ///< another process holds it: do not use the folder
        Unavailable,   ///< the lock file cannot be made (the folder is unusable or read-only)
    };

    explicit DataFolderLock(const std::filesystem::path& i_Folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    eState State() const { return m_State; }
    /// Why the lock is not held, naming the folder (and the holder's process id when known); empty
    /// when it is.
    const std::string& Problem() const { return m_Problem; }

private:
    int m_Fd = -1;
    eState m_State = eState::Unavailable;
    std::string m_Problem;
};

} // namespace th
