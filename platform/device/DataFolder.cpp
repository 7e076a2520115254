/*
 * Finds and creates the app's data folder and renames damaged files inside it. The constructor
 * settles the path and whether it is usable, once. Failures are logged and shown through return
 * values or m_Usable, as the filesystem calls there take an error_code instead of throwing.
 */
#include "platform/device/DataFolder.h"

#include "platform/core/ErrorReport.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>

namespace th {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view k_AppFolder = "tidyhand";

// An unset or empty HOME falls through to the user database; with neither, the empty path tells
// DefaultPath to use the current directory.
fs::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

// 16 characters with no ':' or space, which suits file names. It counts whole seconds, so two
// calls within one second give the same text.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}
} // namespace

fs::path DataFolder::DefaultPath() {
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / k_AppFolder;
    fs::path home = HomeDirectory();
    if (home.empty()) {
        ErrorReport::Warning("data folder: neither XDG_DATA_HOME nor a home directory is known; using ./",
                             k_AppFolder);
        return fs::current_path() / k_AppFolder;
    }
    return home / ".local" / "share" / k_AppFolder;
}

DataFolder::DataFolder(fs::path i_Path) : m_Path(i_Path.empty() ? DefaultPath() : std::move(i_Path)) {
    std::error_code ec;
    fs::create_directories(m_Path, ec);
    // This check decides, not the result of create_directories, so a folder that was there before
    // counts as usable.
    m_Usable = fs::is_directory(m_Path, ec);
    if (!m_Usable)
        ErrorReport::Error("data folder '", m_Path.string(), "' cannot be created: ",
                           ec ? ec.message() : std::string("a file of that name is in the way"));
}

fs::path DataFolder::MoveAside(const fs::path& i_File,
                               std::initializer_list<std::string_view> i_CompanionSuffixes) {
    std::error_code ec;
    const std::string base = i_File.string() + ".corrupt-" + UtcStamp();
    fs::path target = base;
    // rename would replace an existing file, so names are tried until one is free: base, base-1,
    // base-2. symlink_status does not follow links, so a dangling link counts as taken.
    for (int n = 1; fs::exists(fs::symlink_status(target, ec)); ++n) target = base + "-" + std::to_string(n);

    fs::rename(i_File, target, ec);
    if (ec) {
        ErrorReport::Error("cannot move '", i_File.string(), "' aside to '", target.string(),
                           "': ", ec.message());
        // Returns before the companions are touched, so they stay beside the file they belong to.
        return {};
    }
    for (std::string_view suffix : i_CompanionSuffixes) {
        fs::path from = i_File.string() + std::string(suffix);
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        // Built from the final target, counter included, so the moved set still matches by name. A
        // companion that fails to move is logged and the others are still tried.
        fs::path to = target.string() + std::string(suffix);
        fs::rename(from, to, ec);
        if (ec)
            ErrorReport::Error("cannot move '", from.string(), "' aside to '", to.string(),
                               "': ", ec.message());
    }
    return target;
}

} // namespace th
