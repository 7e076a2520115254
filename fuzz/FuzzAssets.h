#pragma once
// What the loader fuzz targets share: an assets folder of their own, where each input is written as
// a file before the real loader reads it, and the engine types registered once (include it once).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kit/KitTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"

namespace th::fuzz {

/// A folder under /dev/shm (else the temp folder) for the process's life.
inline const std::filesystem::path& AssetsFolder() {
    static const std::filesystem::path s_Folder = [] {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "th-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return s_Folder;
}

/// Writes the input as i_Path below the folder; returns the path relative to it.
inline std::string WriteInput(const std::string& i_Path, const std::uint8_t* i_Data, std::size_t i_Size) {
    const std::filesystem::path file = AssetsFolder() / i_Path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(i_Data), static_cast<std::streamsize>(i_Size));
    return i_Path;
}

/// The engine's asset database, reading from the folder the inputs are written to.
inline AssetDatabase& AssetsOf(Engine& io_Engine) {
    AssetDatabase& assets = AssetDatabase::Of(io_Engine);
    assets.SetRoot(AssetsFolder());
    return assets;
}

} // namespace th::fuzz

// Each target that includes this is one program: the types are registered once, before any input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    th::RegisterPlatformTypes();
    VelmoraSDKSlim::RegisterKitTypes();
    return 0;
}
