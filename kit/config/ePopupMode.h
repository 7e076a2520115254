/*
 * Defines the prompt's two moments and the table of their text names.
 */
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// When the rate-us prompt may open. There is no member 0.
enum class ePopupMode : std::int32_t { LevelLoad = 1, LevelComplete = 2 };

} // namespace VelmoraSDKSlim

// A value-initialised ePopupMode is 0, which has no row here; that is why a field needs an
// explicit default, as RateUsPopupMode has.
template <> struct th::EnumNames<VelmoraSDKSlim::ePopupMode> {
    static const std::vector<std::pair<VelmoraSDKSlim::ePopupMode, const char*>>& Get() {
        using E = VelmoraSDKSlim::ePopupMode;
        static const std::vector<std::pair<E, const char*>> s_Names{{E::LevelLoad, "LevelLoad"},
                                                                    {E::LevelComplete, "LevelComplete"}};
        return s_Names;
    }
};
