#pragma once

namespace VelmoraSDKSlim {

/// What every manager singleton offers beside its lookup.
class ISingelton {
public:
    virtual ~ISingelton() = default;
    /// Whether this manager writes its own diagnostic lines.
    virtual bool IsSingletonLogsEnabled() const = 0;
    virtual void SetIsSingletonLogsEnabled(bool i_Enabled) = 0;
};

} // namespace VelmoraSDKSlim
