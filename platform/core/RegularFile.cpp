/*
 * Reads a whole file under a size limit, checking the open descriptor first and then counting the
 * bytes that really arrive. On failure the text is left empty and the error says why.
 */
#include "platform/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace th {

bool RegularFile::Read(const std::filesystem::path& i_Path, std::size_t i_MaxBytes, std::string& o_Text,
                       std::string& o_Error) {
    o_Text.clear();
    // Non-blocking, so a FIFO without a writer cannot hold the open up.
    const int fd = open(i_Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        o_Error = std::string("cannot open the file: ") + std::strerror(errno);
        return false;
    }
    struct Closer {
        int Fd;
        ~Closer() { close(Fd); }
    } closer{fd};
    struct stat info {};
    // Asks the descriptor, not the path, so the file checked is the one read even if the path is
    // replaced meanwhile.
    if (fstat(fd, &info) != 0) {
        o_Error = std::string("cannot read the file: ") + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        o_Error = "is not a regular file";
        return false;
    }
    auto tooLarge = [&] {
        o_Error = "is larger than " + std::to_string(i_MaxBytes) + " bytes";
        o_Text.clear();
        return false;
    };
    if (static_cast<std::size_t>(info.st_size) > i_MaxBytes) return tooLarge();
    o_Text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    // The reported size is only a first guess; reading goes on until read returns 0. With a limit
    // of 10, a 10-byte file fills the buffer, which grows to 11: the next read returns 0 and the
    // file is accepted, while an eleventh byte refuses it.
    for (;;) {
        // One byte more than the limit tells a file that grew past it while being read.
        if (got == o_Text.size()) o_Text.resize(std::min(i_MaxBytes + 1, got + 4096 + got / 2));
        const ssize_t n = read(fd, o_Text.data() + got, o_Text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            o_Error = std::string("cannot read the file: ") + std::strerror(errno);
            o_Text.clear();
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        if (got > i_MaxBytes) return tooLarge();
    }
    // Drops the unused tail of the buffer.
    o_Text.resize(got);
    return true;
}

} // namespace th
