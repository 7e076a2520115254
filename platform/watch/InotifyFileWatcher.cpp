// Linux: one inotify descriptor, non-blocking, a watch per folder. A save is a close after writing,
// a rename into the folder (editors that write a copy and move it over) or a removal.
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "platform/watch/FileWatcher.h"

namespace th {

namespace {

// IN_CREATE is here for new subfolders, which need a watch of their own; plain file creations are
// dropped again in TakeChanges.
constexpr uint32_t k_Mask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_CREATE | IN_DELETE_SELF;

class InotifyFileWatcher : public FileWatcher {
public:
    // IN_NONBLOCK is what lets the read loop in TakeChanges end: with an empty queue, read returns
    // -1 instead of waiting. If this call fails, m_Fd stays negative and the methods that would
    // use it return early.
    InotifyFileWatcher() : m_Fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (m_Fd < 0) m_Problem = std::string("inotify: ") + std::strerror(errno);
    }
    ~InotifyFileWatcher() override {
        if (m_Fd >= 0) close(m_Fd);
    }

    bool WatchFolder(const std::filesystem::path& i_Folder) override {
        if (m_Fd < 0) return false;
        std::error_code ec;
        if (!std::filesystem::is_directory(i_Folder, ec)) {
            m_Problem = i_Folder.string() + ": not a folder";
            return false;
        }
        if (!AddWatch(i_Folder)) return false;
        // An inotify watch covers one folder, not its tree, so each subfolder gets its own. A
        // subfolder that cannot be watched leaves its text in m_Problem, but the result stays
        // true.
        for (auto it = std::filesystem::recursive_directory_iterator(
                 i_Folder, std::filesystem::directory_options::follow_directory_symlink, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec)) AddWatch(it->path());
        return true;
    }

    std::vector<std::filesystem::path> TakeChanges() override {
        std::vector<std::filesystem::path> out;
        if (m_Fd < 0) return out;
        alignas(inotify_event) char buf[16384];
        for (;;) {
            const ssize_t n = read(m_Fd, buf, sizeof buf);
            if (n <= 0) break; // EAGAIN: nothing more queued
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                // Moves on before any continue below, which would otherwise loop on the same
                // record. e->len includes the name's padding: "a.txt" has len 16, so with the
                // 16-byte header the step is 32.
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                auto folder = m_Folders.find(e->wd);
                // Events about the watched folder itself, such as IN_DELETE_SELF, carry no name
                // and are skipped.
                if (folder == m_Folders.end() || e->len == 0) continue;
                const std::filesystem::path path = folder->second / e->name;
                if (e->mask & IN_ISDIR) {
                    // A folder moved in can bring subfolders with it, hence the full walk and not
                    // just AddWatch.
                    if (e->mask & (IN_CREATE | IN_MOVED_TO)) WatchFolder(path);
                    continue;
                }
                // A created file is reported when it is closed after writing.
                if ((e->mask & IN_CREATE) && !(e->mask & ~IN_CREATE)) continue;
                // Two saves between calls give one path. Removals are listed too, so a returned
                // path may no longer exist.
                if (std::find(out.begin(), out.end(), path) == out.end()) out.push_back(path);
            }
        }
        return out;
    }

    const std::string& Problem() const override { return m_Problem; }
    bool Reports() const override { return m_Fd >= 0; }

private:
    bool AddWatch(const std::filesystem::path& i_Folder) {
        const int wd = inotify_add_watch(m_Fd, i_Folder.c_str(), k_Mask);
        if (wd < 0) {
            m_Problem = i_Folder.string() + ": cannot be watched: " + std::strerror(errno);
            return false;
        }
        // The kernel returns the same descriptor for a folder already watched, so adding it again
        // replaces its path.
        m_Folders[wd] = i_Folder;
        return true;
    }

    int m_Fd;
    std::map<int, std::filesystem::path> m_Folders;
    std::string m_Problem;
};

} // namespace

std::unique_ptr<FileWatcher> FileWatcher::Create() { return std::make_unique<InotifyFileWatcher>(); }

} // namespace th
