#pragma once
// The app's persistent folder: where the preference store, the device id and downloaded files live.
#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace th {

/// A directory that is created (with its parents) when the object is made.
/// Immutable after construction; safe to share between threads.
class DataFolder {
public:
    /// $XDG_DATA_HOME/tidyhand when XDG_DATA_HOME is an absolute path, else ~/.local/share/tidyhand.
    static std::filesystem::path DefaultPath();

    /// Uses i_Path, or DefaultPath() when i_Path is empty. A folder that cannot be created is logged
    /// and reported by IsUsable(); the files under it then fail to open and their users fall back.
    explicit DataFolder(std::filesystem::path i_Path = {});

    const std::filesystem::path& Path() const { return m_Path; }
    /// The path of a file directly inside the folder.
    std::filesystem::path File(std::string_view i_Name) const { return m_Path / i_Name; }
    /// Whether the folder exists as a directory.
    bool IsUsable() const { return m_Usable; }

    /// Moves a damaged file out of the way, never deleting it: i_File becomes
    /// "<i_File>.corrupt-<UTC timestamp>" (a counter is added if that name is taken) and each existing
    /// "<i_File><suffix>" companion moves along to "<new name><suffix>". Returns the new path, or an
    /// empty path when the file itself could not be moved (logged).
    static std::filesystem::path MoveAside(const std::filesystem::path& i_File,
                                           std::initializer_list<std::string_view> i_CompanionSuffixes = {});

private:
    std::filesystem::path m_Path;
    bool m_Usable = false;
};

} // namespace th
