/*
 * Looks up the printable name of an easing curve in a table that must follow the order of eEase.
 */
#include "platform/tween/Ease.h"

namespace th {

const char* Ease::Name(eEase i_Ease) {
    static constexpr const char* k_Names[] = {
        "Unset",        "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",
        "InOutQuad",    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart",
        "InQuint",      "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",
        "OutCirc",      "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic",
        "InOutElastic", "InBounce",  "OutBounce",  "InOutBounce"};
    const int i = static_cast<int>(i_Ease);
    // k_EaseCount leaves out Unset, so index 31 (InOutBounce) is still valid in the 32-entry
    // table.
    return i >= 0 && i <= k_EaseCount ? k_Names[i] : "?";
}

} // namespace th
