/*
 * Loads whole regular files into a string or a byte vector, up to a size limit. Both Read
 * overloads run ReadInto, which has Open check the file and then reads from the descriptor Open
 * left behind. The type and size checks use fstat on that descriptor, not the path, so they
 * describe the very file being read. Check stops after Open and reads no content.
 */
#include "platform/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace th {

namespace {

// Owns the descriptor, so each early return closes it; -1 means nothing was opened. Pass it by
// reference: a copy would close the same descriptor again.
struct Closer {
    int Fd = -1;
    ~Closer() {
        if (Fd >= 0) close(Fd);
    }
};

std::string SizeError(std::size_t i_MaxBytes) {
    return "is larger than " + std::to_string(i_MaxBytes) + " bytes";
}

// Opens and checks the file; the descriptor is in o_File.Fd when true.
bool Open(const std::filesystem::path& i_Path, std::size_t i_MaxBytes, RegularFile::eLinks i_Links,
          Closer& o_File, std::size_t& o_Size, std::string& o_Error) {
    // Non-blocking, so a FIFO without a writer cannot hold the open up.
    const int flags =
        O_RDONLY | O_NONBLOCK | O_CLOEXEC | (i_Links == RegularFile::eLinks::Refuse ? O_NOFOLLOW : 0);
    o_File.Fd = open(i_Path.c_str(), flags);
    if (o_File.Fd < 0) {
        // Saved first, because the lstat below may overwrite errno.
        const int error = errno;
        struct stat link {};
        // ELOOP can also come from too many links among the parent folders, so lstat confirms that
        // the last name itself is a link.
        if (error == ELOOP && i_Links == RegularFile::eLinks::Refuse && lstat(i_Path.c_str(), &link) == 0 &&
            S_ISLNK(link.st_mode))
            o_Error = "is a symbolic link, which is not followed (it is left as it is)";
        else
            o_Error = std::string("cannot be opened: ") + std::strerror(error);
        return false;
    }
    struct stat info {};
    if (fstat(o_File.Fd, &info) != 0) {
        o_Error = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        o_Error = "is not a regular file";
        return false;
    }
    o_Size = static_cast<std::size_t>(info.st_size);
    if (o_Size > i_MaxBytes) {
        o_Error = SizeError(i_MaxBytes);
        return false;
    }
    return true;
}

template <class Buffer>
bool ReadInto(const std::filesystem::path& i_Path, std::size_t i_MaxBytes, Buffer& o_Data,
              std::string& o_Error, RegularFile::eLinks i_Links) {
    // Emptied before opening, so a refused file doesn't leave earlier content behind.
    o_Data.clear();
    Closer file;
    std::size_t size = 0;
    if (!Open(i_Path, i_MaxBytes, i_Links, file, size, o_Error)) return false;
    o_Data.resize(size);
    std::size_t got = 0;
    // The size from Open is only a first guess; a read of 0 ends the loop. With 10 bytes and a
    // limit of 100, the first pass fills 10, the buffer grows to 101, and the next read returns 0.
    for (;;) {
        // One byte more than the limit tells a file that grew past it while being read.
        if (got == o_Data.size()) o_Data.resize(std::min(i_MaxBytes + 1, got + 4096 + got / 2));
        const ssize_t n = read(file.Fd, o_Data.data() + got, o_Data.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            o_Error = std::string("cannot be read: ") + std::strerror(errno);
            o_Data.clear();
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        if (got > i_MaxBytes) {
            o_Error = SizeError(i_MaxBytes);
            o_Data.clear();
            return false;
        }
    }
    // Cuts off the unused growth, or the tail if the file shrank meanwhile.
    o_Data.resize(got);
    return true;
}

} // namespace

bool RegularFile::Read(const std::filesystem::path& i_Path, std::size_t i_MaxBytes, std::string& o_Text,
                       std::string& o_Error, eLinks i_Links) {
    return ReadInto(i_Path, i_MaxBytes, o_Text, o_Error, i_Links);
}

bool RegularFile::Read(const std::filesystem::path& i_Path, std::size_t i_MaxBytes,
                       std::vector<std::uint8_t>& o_Bytes, std::string& o_Error, eLinks i_Links) {
    return ReadInto(i_Path, i_MaxBytes, o_Bytes, o_Error, i_Links);
}

bool RegularFile::Check(const std::filesystem::path& i_Path, std::size_t i_MaxBytes, std::string& o_Error,
                        eLinks i_Links) {
    Closer file;
    std::size_t size = 0;
    return Open(i_Path, i_MaxBytes, i_Links, file, size, o_Error);
}

} // namespace th
