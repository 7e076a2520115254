#pragma once

namespace VelmoraSDKSlim {

/// Implemented by the settings asset that carries the debug-log switch, so the managers root can
/// read it without depending on the configuration library.
class IDebugLogSettings {
public:
    virtual ~IDebugLogSettings() = default;
    virtual bool IsDebugLogEnabled() const = 0;
};

} // namespace VelmoraSDKSlim
