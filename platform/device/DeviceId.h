#pragma once
// A stable identifier of this installation.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace th {

/// A random UUID (version 4, lower-case "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx") made on first use and
/// kept in the file "device-id" of the data folder, so every later run reads the same one.
/// A file that does not hold a valid id is moved aside (logged) and a new id is made. When the file
/// cannot be written, or is a symbolic link (left as it is), the id lives for this run only (logged).
/// Immutable after construction.
class DeviceId {
public:
    static constexpr const char* k_FileName = "device-id";
    /// Largest id file read; an id is 37 bytes.
    static constexpr std::size_t k_MaxFileBytes = 4096;

    /// Reads or creates the id kept in i_Folder.
    explicit DeviceId(const std::filesystem::path& i_Folder);

    const std::string& Value() const { return m_Value; }
    /// True when this run made the id (first run, or the file was lost or damaged).
    bool WasCreated() const { return m_Created; }

    /// A fresh random version-4 UUID.
    static std::string NewUuid();
    /// Whether i_Text is a lower-case version-4 UUID in the form above.
    static bool IsValid(std::string_view i_Text);

private:
    std::string m_Value;
    bool m_Created = false;
};

} // namespace th
