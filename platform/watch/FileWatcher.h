#pragma once
// Tells which files under some folders changed: saved, created, replaced by a rename or removed.
// Each platform fills it its own way (Linux: inotify; a platform without change notifications: a
// watcher that never reports); Create() gives the build's one. Main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace th {

class FileWatcher {
public:
    virtual ~FileWatcher() = default;
    /// Watches a folder and every folder under it (also those made later). False with Problem() set
    /// when the folder cannot be watched.
    virtual bool WatchFolder(const std::filesystem::path& i_Folder) = 0;
    /// The files changed since the last call, each once, in the order first seen; never blocks.
    virtual std::vector<std::filesystem::path> TakeChanges() = 0;
    /// Why the last WatchFolder failed, or why this platform cannot watch at all.
    virtual const std::string& Problem() const = 0;
    /// True when changes are really reported (false for the watcher of a platform without them).
    virtual bool Reports() const = 0;

    /// The platform's watcher.
    static std::unique_ptr<FileWatcher> Create();
};

} // namespace th
