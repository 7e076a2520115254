#pragma once
// Test helper: a small file system of its own (tmpfs) mounted on a folder for the object's lifetime,
// to fill a disk for real. Mounting needs root; Error() says why it could not be had.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

namespace th::test {

class SmallDisk {
public:
    /// i_Folder is created if needed; i_Size as tmpfs takes it ("2m").
    SmallDisk(std::filesystem::path i_Folder, const char* i_Size) : m_Folder(std::move(i_Folder)) {
        std::filesystem::create_directories(m_Folder);
        const std::string options = std::string("size=") + i_Size;
        if (mount("th-small-disk", m_Folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                  options.c_str()) != 0)
            m_Error = std::strerror(errno);
    }
    ~SmallDisk() {
        if (m_Error.empty()) umount2(m_Folder.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    /// Empty when mounted.
    const std::string& Error() const { return m_Error; }
    std::uint64_t FreeBytes() const {
        struct statvfs s {};
        return statvfs(m_Folder.c_str(), &s) == 0 ? static_cast<std::uint64_t>(s.f_bavail) * s.f_frsize : 0;
    }
    /// Another program's file takes all but i_Leave bytes; true when it did.
    bool FillLeaving(std::uint64_t i_Leave, const char* i_Name = "filler") const {
        const std::uint64_t free = FreeBytes();
        if (free <= i_Leave) return true;
        const int fd = open((m_Folder / i_Name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        const bool ok = posix_fallocate(fd, 0, static_cast<off_t>(free - i_Leave)) == 0;
        close(fd);
        return ok;
    }

private:
    std::filesystem::path m_Folder;
    std::string m_Error;
};

} // namespace th::test
