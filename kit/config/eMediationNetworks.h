/*
 * Defines the network enum with explicit 32-bit values and a table pairing each value with its
 * text name.
 */
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// A mediation network. The build's choice is read by editor tooling only.
enum class eMediationNetworks : std::int32_t {
    None = 0,
    ironSource = 1,
    MAX = 2,
    CALDRIN = 3,
    TOVAN = 4,
    ORVIC = 5
};

} // namespace VelmoraSDKSlim

// Nothing ties this table to the enum, so a new enumerator needs its own row here.
template <> struct th::EnumNames<VelmoraSDKSlim::eMediationNetworks> {
    static const std::vector<std::pair<VelmoraSDKSlim::eMediationNetworks, const char*>>& Get() {
        using E = VelmoraSDKSlim::eMediationNetworks;
        // Built on the first call and then shared by reference.
        static const std::vector<std::pair<E, const char*>> s_Names{
            {E::None, "None"},       {E::ironSource, "ironSource"}, {E::MAX, "MAX"},
            {E::CALDRIN, "CALDRIN"}, {E::TOVAN, "TOVAN"},           {E::ORVIC, "ORVIC"}};
        return s_Names;
    }
};
