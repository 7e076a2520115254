#pragma once
// Free space on the data folder's disk, and the room the game's optional writers leave to progress.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace th {

/// The preference store takes the room its own writes need when it opens; the optional writers
/// (the analytics log, downloads) stop before the disk gets near full, so that the rest of the game
/// (a recording, a new key in the store, another program) still has room.
class DiskSpace {
public:
    /// Bytes the optional writers leave free on the data folder's file system.
    static constexpr std::uint64_t k_OptionalWritersFloor = std::uint64_t{2} << 20;

    /// Bytes an unprivileged program may still write on i_Folder's file system; nullopt when the
    /// system cannot tell.
    static std::optional<std::uint64_t> FreeBytes(const std::filesystem::path& i_Folder);
    /// True unless writing i_Bytes more there would leave i_Floor bytes or fewer (unknown: true).
    static bool LeavesFloor(const std::filesystem::path& i_Folder, std::uint64_t i_Bytes = 0,
                            std::uint64_t i_Floor = k_OptionalWritersFloor);
};

} // namespace th
