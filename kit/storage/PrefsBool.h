#pragma once
#include <string_view>

namespace VelmoraSDKSlim {

/// Booleans in the preference store: stored as 1 or 0, read as true only when exactly 1.
/// Uses the current engine's store. Main thread only.
class PrefsBool {
public:
    /// Whether the key's stored integer is 1; i_Default when the key is absent.
    static bool GetBool(std::string_view i_Key, bool i_Default = false);
    static void SetBool(std::string_view i_Key, bool i_State);
};

} // namespace VelmoraSDKSlim
