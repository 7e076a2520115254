#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// The analytics services switched on, as flags. There are no members 1 and 2; ALL is the four.
enum class eAnalyticsServices : std::int32_t {
    GoogleAnalytics = 4,
    Firebase = 8,
    GameAnalytics = 16,
    Facebook = 32,
    ALL = 60,
};

constexpr eAnalyticsServices operator|(eAnalyticsServices i_A, eAnalyticsServices i_B) {
    return static_cast<eAnalyticsServices>(static_cast<std::int32_t>(i_A) | static_cast<std::int32_t>(i_B));
}
/// Whether i_Set has every flag of i_Flag.
constexpr bool HasFlag(eAnalyticsServices i_Set, eAnalyticsServices i_Flag) {
    return (static_cast<std::int32_t>(i_Set) & static_cast<std::int32_t>(i_Flag)) ==
           static_cast<std::int32_t>(i_Flag);
}

} // namespace VelmoraSDKSlim

// Data files give the set as its integer or as one member's name.
template <> struct th::EnumNames<VelmoraSDKSlim::eAnalyticsServices> {
    static constexpr bool k_IsFlags = true;
    static const std::vector<std::pair<VelmoraSDKSlim::eAnalyticsServices, const char*>>& Get() {
        using E = VelmoraSDKSlim::eAnalyticsServices;
        static const std::vector<std::pair<E, const char*>> s_Names{{E::GoogleAnalytics, "GoogleAnalytics"},
                                                                    {E::Firebase, "Firebase"},
                                                                    {E::GameAnalytics, "GameAnalytics"},
                                                                    {E::Facebook, "Facebook"},
                                                                    {E::ALL, "ALL"}};
        return s_Names;
    }
};
