/*
 * Asks statvfs for the free space and compares it with what a write would leave.
 */
#include "platform/device/DiskSpace.h"

#include <sys/statvfs.h>

namespace th {

std::optional<std::uint64_t> DiskSpace::FreeBytes(const std::filesystem::path& i_Folder) {
    struct statvfs fs {};
    if (statvfs(i_Folder.c_str(), &fs) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
}

bool DiskSpace::LeavesFloor(const std::filesystem::path& i_Folder, std::uint64_t i_Bytes,
                            std::uint64_t i_Floor) {
    const std::optional<std::uint64_t> free = FreeBytes(i_Folder);
    // Comparing with i_Bytes first keeps the unsigned subtraction from wrapping. With 5 bytes
    // free, writing 3 against a floor of 2 gives false.
    return !free || (*free > i_Bytes && *free - i_Bytes > i_Floor);
}

} // namespace th
