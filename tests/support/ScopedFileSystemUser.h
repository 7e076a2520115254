#pragma once
// Test helper: makes file permissions bite when the tests run as root. For the object's lifetime the
// calling thread opens files as the unprivileged user "nobody" (Linux's per-thread file-system
// user), so a read-only file or folder is read-only for it too; as any other user it does nothing,
// since permissions bite already.
#include <pwd.h>
#include <sys/fsuid.h>
#include <unistd.h>

namespace th::test {

class ScopedFileSystemUser {
public:
    explicit ScopedFileSystemUser(bool i_Switch = true) {
        if (!i_Switch || geteuid() != 0) return;
        const passwd* nobody = getpwnam("nobody");
        const uid_t uid = nobody ? nobody->pw_uid : 65534;
        const gid_t gid = nobody ? nobody->pw_gid : 65534;
        setfsgid(gid);
        setfsuid(uid);
        m_Switched = true;
    }
    ~ScopedFileSystemUser() {
        if (!m_Switched) return;
        setfsuid(0);
        setfsgid(0);
    }
    ScopedFileSystemUser(const ScopedFileSystemUser&) = delete;
    ScopedFileSystemUser& operator=(const ScopedFileSystemUser&) = delete;

private:
    bool m_Switched = false;
};

} // namespace th::test
