/*
 * Builds error records from a numeric or a textual code; the textual one goes through ParseCode,
 * which reports unreadable input as 0 instead of throwing.
 */
#include "kit/ads/IAdNetworkError.h"

#include <charconv>
#include <cstddef>
#include <utility>

namespace {
bool IsSpace(char i_C) {
    return i_C == ' ' || i_C == '\t' || i_C == '\n' || i_C == '\r' || i_C == '\f' || i_C == '\v';
}

std::int32_t ParseCode(const std::string& i_Text) {
    std::size_t begin = 0, end = i_Text.size();
    while (begin < end && IsSpace(i_Text[begin])) ++begin;
    while (end > begin && IsSpace(i_Text[end - 1])) --end;
    if (begin < end && i_Text[begin] == '+') ++begin; // from_chars takes '-' but not '+'
    if (begin == end) return 0;
    std::int32_t value = 0;
    const char* first = i_Text.data() + begin;
    const char* last = i_Text.data() + end;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // Both tests matter: "12ab" yields 12 but stops before the end, and "3000000000" overflows and
    // sets ec. Each gives 0, which callers can't tell from a genuine code 0.
    return (ec == std::errc() && ptr == last) ? value : 0;
}
} // namespace

IAdNetworkError::IAdNetworkError(int errorCode, std::string errorDescription)
    : description(std::move(errorDescription)), code(errorCode) {}

IAdNetworkError::IAdNetworkError(const std::string& errorCode, std::string errorDescription)
    : description(std::move(errorDescription)), code(ParseCode(errorCode)) {}

std::string IAdNetworkError::ToString() const { return std::to_string(code) + " : " + description; }
