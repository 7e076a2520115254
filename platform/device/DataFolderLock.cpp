/*
 * Opens a lock file in the folder, takes an flock on it in the constructor and keeps the
 * descriptor open for the object's life, since closing it gives the lock up. Each failure on the
 * way leaves m_Fd at -1 and a text in m_Problem, so the destructor then has nothing to close. Only
 * a lock that is already taken sets HeldElsewhere; the other failures keep the initial
 * Unavailable.
 */
#include "platform/device/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace th {

DataFolderLock::DataFolderLock(const std::filesystem::path& i_Folder) {
    const std::filesystem::path file = i_Folder / k_FileName;
    // Never through a link: one planted here would have the pid written over whatever it names.
    m_Fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (m_Fd < 0) {
        const int error = errno;
        m_Problem = error == ELOOP
                        ? "the lock file '" + file.string() +
                              "' is a symbolic link, which is not followed (it is left as it is)"
                        : "cannot make the lock file '" + file.string() + "': " + std::strerror(error);
        return;
    }
    struct stat info {};
    // O_NONBLOCK let the open return even for a FIFO, so the type is checked here, on the open
    // descriptor: a path could name something else by now.
    if (fstat(m_Fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        m_Problem = "the lock file '" + file.string() + "' is not a regular file (it is left as it is)";
        close(m_Fd);
        m_Fd = -1;
        return;
    }
    if (flock(m_Fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            char text[16] = {};
            const ssize_t n = pread(m_Fd, text, sizeof text - 1, 0);
            std::string pid(text, n > 0 ? static_cast<size_t>(n) : 0);
            // The holder may not have written its id yet; anything but plain digits is dropped and
            // the message goes without a process number.
            if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) pid.clear();
            m_State = eState::HeldElsewhere;
            m_Problem = "the data folder '" + i_Folder.string() + "' is in use by another running tidyhand" +
                        (pid.empty() ? std::string() : " (process " + pid + ")") +
                        "; quit that one first, or start this one with another --data-dir";
        } else {
            m_Problem = "cannot lock '" + file.string() + "': " + std::strerror(error);
        }
        close(m_Fd);
        m_Fd = -1;
        return;
    }
    m_State = eState::Held;
    // Only the message of a second game reads it: a failure to write it changes nothing.
    const std::string pid = std::to_string(getpid());
    // Emptied first, and only under the lock: writing 678 over 12345 would otherwise leave 67845.
    const bool written = ftruncate(m_Fd, 0) == 0 &&
                         pwrite(m_Fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    (void)written;
}

DataFolderLock::~DataFolderLock() {
    if (m_Fd >= 0) close(m_Fd); // releases the lock
}

} // namespace th
