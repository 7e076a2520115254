/*
 * Turns a pool type into text by scanning the enumerator table, with the number as fallback.
 */
#include "kit/core/ePoolType.h"

#include <string>

namespace VelmoraSDKSlim {

std::string PoolTypeName(ePoolType i_Type) {
    for (auto& [value, name] : th::EnumNames<ePoolType>::Get())
        if (value == i_Type) return name;
    return std::to_string(static_cast<int>(i_Type));
}

} // namespace VelmoraSDKSlim
