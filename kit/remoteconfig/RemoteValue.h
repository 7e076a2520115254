#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace VelmoraSDKSlim {

/// A remote parameter's value of any of the four kinds, boxed.
using RemoteValue = std::variant<std::string, int32_t, float, bool>;

/// The value as the debug dump shows it ("True"/"False" for booleans).
std::string RemoteValueText(const RemoteValue& i_Value);

} // namespace VelmoraSDKSlim
