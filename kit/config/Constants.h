#pragma once

namespace VelmoraSDKSlim {

struct Constants {
    /// Marks a missing placement or event label.
    static constexpr char k_None[] = "None";
};

} // namespace VelmoraSDKSlim
