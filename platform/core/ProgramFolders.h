#pragma once
// Where the running program is, and the packaged assets that go with it.
#include <filesystem>

namespace th {

/// The program finds its assets relative to its own location, so an installed game runs from any
/// folder and a build runs from its build folder, with no source path compiled in. Any thread.
class ProgramFolders {
public:
    /// Where the packaged assets sit below a prefix: <prefix>/share/tidyhand/assets.
    static constexpr const char* k_AssetsSubfolder = "share/tidyhand/assets";

    /// The folder of the running executable; empty when the system does not say.
    static std::filesystem::path ExecutableFolder();
    /// The nearest k_AssetsSubfolder at or above the executable's folder: <prefix>/share/tidyhand/
    /// assets for a game installed in <prefix>/bin, <build>/share/tidyhand/assets in a build folder
    /// (the build links it to the source tree's assets). Empty when there is none.
    static std::filesystem::path PackagedAssets();
    /// The nearest <folder>/i_Relative that exists at or above the executable's folder, so every
    /// program of a build folder (tests and benchmarks in folders of their own) finds what the
    /// build put at its top, as an installed one finds it under its prefix. Empty when none does.
    static std::filesystem::path FindAbove(const std::filesystem::path& i_Relative);
};

} // namespace th
