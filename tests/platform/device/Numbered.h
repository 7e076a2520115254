#pragma once
// "k" + number keys. Built with += because g++ 12 -O3 warns falsely (-Wrestrict) on a short literal
// plus std::to_string.
#include <string>
#include <string_view>

namespace th::test {

inline std::string Numbered(std::string_view i_Prefix, long long i_Number, std::string_view i_Suffix = {}) {
    std::string s(i_Prefix);
    s += std::to_string(i_Number);
    s += i_Suffix;
    return s;
}

} // namespace th::test
