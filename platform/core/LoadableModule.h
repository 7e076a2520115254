#pragma once
// Our own shared libraries that a program opens when it first needs them, so that what they link
// (FFmpeg's libraries and libcurl pull in well over a hundred others) costs the start nothing. A
// module is found at lib/tidyhand/<name> at or above the executable's folder: <prefix>/lib/tidyhand
// for a program installed in <prefix>/bin, <build>/lib/tidyhand for every program of a build
// folder. Each module has one C function that makes its object; it is given the interface version
// the program was built with and makes nothing for another, so a module left by another build is
// refused rather than called. Modules stay open for the program's life. Any thread. Desktop only.
#include <filesystem>
#include <memory>
#include <string>

namespace th {

/// What an interface made by a module names: the module's file, its function, and the version of
/// the interface, raised with every change of it.
struct ModuleEntry {
    const char* File;
    const char* Function;
    int Version;
};

class LoadableModule {
public:
    /// Where modules sit below a prefix or a build folder.
    static constexpr const char* k_Subfolder = "lib/tidyhand";

    /// The module file i_Name is found in: the nearest k_Subfolder/i_Name at or above the
    /// executable's folder; empty when there is none.
    static std::filesystem::path Find(const std::string& i_Name);

    /// Opens i_File and calls its function i_Factory with i_Version. The object made, or nullptr
    /// with o_Error naming the file and what went wrong (missing, owned by another user or writable
    /// by every user, as is its folder, not a library, no such function, built for another version).
    static void* Make(const std::filesystem::path& i_File, const char* i_Factory, int i_Version,
                      std::string& o_Error);

    /// The body of a module's C function: a new Impl handed over as the interface I (the program
    /// turns the void* back into an I*), or nullptr when the program asks for another version of I.
    template <class I, class Impl> static void* Made(int i_Version) {
        return i_Version == I::k_Entry.Version ? static_cast<I*>(new Impl()) : nullptr;
    }

    /// Make on the module found by Find, for an interface T with its ModuleEntry k_Entry; o_Error
    /// says where it was looked for when it is not found.
    template <class T> static std::unique_ptr<T> Make(std::string& o_Error) {
        const std::filesystem::path file = Find(T::k_Entry.File);
        if (file.empty()) {
            o_Error = NotFound(T::k_Entry.File);
            return nullptr;
        }
        return std::unique_ptr<T>(
            static_cast<T*>(Make(file, T::k_Entry.Function, T::k_Entry.Version, o_Error)));
    }

private:
    static std::string NotFound(const std::string& i_Name);
};

} // namespace th
