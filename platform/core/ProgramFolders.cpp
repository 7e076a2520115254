/*
 * Locates files by walking up from the executable's folder, so both lookups come back empty when
 * that folder is unknown.
 */
#include "platform/core/ProgramFolders.h"

#include <system_error>

namespace th {
namespace fs = std::filesystem;

fs::path ProgramFolders::ExecutableFolder() {
#ifdef TH_PROGRAM_FOLDER // a build whose program has no file of its own (the page) names the folder
    return TH_PROGRAM_FOLDER;
#endif
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

fs::path ProgramFolders::FindAbove(const fs::path& i_Relative) {
    std::error_code ec;
    for (fs::path dir = ExecutableFolder(); !dir.empty(); dir = dir.parent_path()) {
        const fs::path candidate = dir / i_Relative;
        if (fs::exists(candidate, ec)) return candidate;
        // The root is its own parent, so without this stop a failed search would never end.
        if (dir == dir.root_path()) break;
    }
    return fs::path();
}

fs::path ProgramFolders::PackagedAssets() {
    // Searched once, on the first call; a folder that appears later is not noticed.
    static const fs::path s_Found = [] {
        const fs::path found = FindAbove(k_AssetsSubfolder);
        std::error_code ec;
        return fs::is_directory(found, ec) ? found : fs::path();
    }();
    return s_Found;
}

} // namespace th
