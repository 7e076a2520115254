/*
 * The constructor creates the directory and the destructor deletes it with all its contents, so
 * files opened under it should be finished with first.
 */
#pragma once
// A fresh directory per test, removed afterwards (mkdtemp: unique even across parallel runs).
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace th::test {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "th-test-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so pattern holds the real path
        // afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_Path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports a failed removal in ec, which is ignored, instead of
        // throwing from a destructor.
        std::filesystem::remove_all(m_Path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return m_Path; }
    std::filesystem::path operator/(const std::string& i_Name) const { return m_Path / i_Name; }

private:
    std::filesystem::path m_Path;
};

} // namespace th::test
