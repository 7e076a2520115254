#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// The object pool's types; a pool's copies and holder are named after the enumerator.
enum class ePoolType : int { PerProject = 0 };

/// "PerProject" for PerProject; the number in decimal for a value that names no enumerator.
std::string PoolTypeName(ePoolType i_Type);

} // namespace VelmoraSDKSlim

namespace th {
template <> struct EnumNames<VelmoraSDKSlim::ePoolType> {
    static const std::vector<std::pair<VelmoraSDKSlim::ePoolType, const char*>>& Get() {
        static const std::vector<std::pair<VelmoraSDKSlim::ePoolType, const char*>> k_Names = {
            {VelmoraSDKSlim::ePoolType::PerProject, "PerProject"}};
        return k_Names;
    }
};
} // namespace th
