#pragma once
// A whole file's bytes as text, and back.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace th::test {

inline std::string ReadText(const std::filesystem::path& i_File) {
    std::ifstream in(i_File, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteText(const std::filesystem::path& i_File, const std::string& i_Text) {
    std::ofstream(i_File, std::ios::binary | std::ios::trunc) << i_Text;
}

} // namespace th::test
