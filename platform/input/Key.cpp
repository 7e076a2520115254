/*
 * Maps keys to names and back through one table indexed by the enum's value. Recordings store
 * these names, so renaming one makes files that use the old spelling fail to load.
 */
#include "platform/input/Key.h"

#include <cstddef>
#include <iterator>

namespace th {

namespace {
// Must follow the order of eKey exactly: the assertion below compares only the counts, so two
// swapped names would still compile.
constexpr std::string_view k_Names[] = {
    "Unknown",   "A",      "B",         "C",          "D",        "E",         "F",       "G",
    "H",         "I",      "J",         "K",          "L",        "M",         "N",       "O",
    "P",         "Q",      "R",         "S",          "T",        "U",         "V",       "W",
    "X",         "Y",      "Z",         "Digit0",     "Digit1",   "Digit2",    "Digit3",  "Digit4",
    "Digit5",    "Digit6", "Digit7",    "Digit8",     "Digit9",   "Space",     "Return",  "Escape",
    "Backspace", "Tab",    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
    "Left",      "Right",  "Up",        "Down",       "F1",       "F2",        "F3",      "F4",
    "F5",        "F6",     "F7",        "F8",         "F9",       "F10",       "F11",     "F12",
};
static_assert(std::size(k_Names) == static_cast<std::size_t>(eKey::Count), "a name for every key");
} // namespace

std::string_view KeyName(eKey i_Key) {
    // A negative value wraps to a huge index and so falls back to "Unknown" too.
    const auto i = static_cast<std::size_t>(i_Key);
    return i < std::size(k_Names) ? k_Names[i] : k_Names[0];
}

eKey KeyFromName(std::string_view i_Name) {
    // Skips entry 0, as "Unknown" is no valid key. The match is exact, including case.
    for (std::size_t i = 1; i < std::size(k_Names); ++i)
        if (k_Names[i] == i_Name) return static_cast<eKey>(i);
    return eKey::Unknown;
}

} // namespace th
