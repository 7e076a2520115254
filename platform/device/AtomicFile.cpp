#include "platform/device/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace th {

bool AtomicFile::Write(const std::filesystem::path& i_File, std::span<const std::uint8_t> i_Bytes,
                       std::string* o_Error) {
    const auto fail = [&](const char* i_What, int i_Errno) {
        if (o_Error)
            *o_Error = "cannot write '" + i_File.string() + "': " + i_What +
                       (i_Errno ? std::string(" (") + std::strerror(i_Errno) + ")" : std::string());
        return false;
    };
    // The rename would replace a link with the file, never write through it; but a link planted under
    // the name is someone else's doing: it is reported and kept.
    struct stat existing {};
    if (::lstat(i_File.c_str(), &existing) == 0 && S_ISLNK(existing.st_mode))
        return fail("it is a symbolic link, which is left as it is", 0);
    // A unique name in the same folder, so the rename stays on one file system and two writers of
    // the same file never share a temporary.
    std::string temp = i_File.string() + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return fail("cannot create a temporary file", errno);
    int error = 0;
    const char* what = nullptr;
    for (std::size_t done = 0; done < i_Bytes.size() && !what;) {
        const ssize_t n = ::write(fd, i_Bytes.data() + done, i_Bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            what = "writing failed";
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    if (!what && ::fchmod(fd, 0644) != 0) error = errno, what = "cannot set its permissions";
    if (!what && ::fsync(fd) != 0) error = errno, what = "flushing to the disk failed";
    if (::close(fd) != 0 && !what) error = errno, what = "closing failed";
    if (!what && ::rename(temp.c_str(), i_File.c_str()) != 0)
        error = errno, what = "cannot rename the temporary file over it";
    if (what) {
        ::unlink(temp.c_str());
        return fail(what, error);
    }
    return true;
}

} // namespace th
