#include "platform/core/LoadableModule.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/ProgramFolders.h"

namespace th {
namespace fs = std::filesystem;

namespace {
// The folder walk can reach folders anyone may write to (/tmp above a build): code is only run from
// a file, and a folder, that only its owner can change, and only the program's user or root owns.
std::string Untrusted(const fs::path& i_Path) {
    struct stat st {};
    if (::stat(i_Path.c_str(), &st) != 0) return "cannot be checked";
    if (st.st_uid != 0 && st.st_uid != ::geteuid()) return "is owned by another user";
    if (st.st_mode & S_IWOTH) return "can be written by every user";
    return {};
}
} // namespace

fs::path LoadableModule::Find(const std::string& i_Name) {
    return ProgramFolders::FindAbove(fs::path(k_Subfolder) / i_Name);
}

std::string LoadableModule::NotFound(const std::string& i_Name) {
    return "the module '" + i_Name + "' is not in " + k_Subfolder + " at or above '" +
           ProgramFolders::ExecutableFolder().string() + "'";
}

void* LoadableModule::Make(const fs::path& i_File, const char* i_Factory, int i_Version,
                           std::string& o_Error) {
    const std::string name = "module '" + i_File.string() + "'";
    std::error_code ec;
    if (!fs::is_regular_file(i_File, ec)) {
        o_Error = name + " does not exist";
        return nullptr;
    }
    const fs::path real = fs::canonical(i_File, ec);
    for (const fs::path& p : {real, real.parent_path()}) {
        if (ec) break;
        if (const std::string why = Untrusted(p); !why.empty()) {
            o_Error = name + " is not loaded: " + (p == real ? "the file " : "its folder ") + why;
            return nullptr;
        }
    }
    // Never closed: what it made may live anywhere until the program ends. dlopen counts the
    // opens of one file, so a second one costs a lookup.
    void* handle = dlopen(i_File.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        o_Error = name + " cannot be loaded: " + (why ? why : "unknown reason");
        return nullptr;
    }
    using Factory = void* (*)(int);
    auto* factory = reinterpret_cast<Factory>(dlsym(handle, i_Factory));
    if (!factory) {
        o_Error = name + " has no function " + i_Factory;
        return nullptr;
    }
    void* made = factory(i_Version);
    if (!made)
        o_Error = name + " was built for another version of the program (interface " +
                  std::to_string(i_Version) + " asked for)";
    return made;
}

} // namespace th
