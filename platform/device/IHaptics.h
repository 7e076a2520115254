#pragma once
// The device's vibration facility.
#include <cstdint>

namespace th {

/// Vibration patterns by meaning. The values are the kit's integer haptic kinds; anything past
/// HeavyImpact plays the default vibration.
enum class eHapticKind : int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    Default = 7,
};

/// Plays vibrations. Main thread.
class IHaptics {
public:
    virtual ~IHaptics() = default;
    /// Vibrates with i_Kind's pattern. i_DefaultToRegularVibrate: fall back to a plain vibration where
    /// the kind is unsupported; i_AllowVibrationOnLegacyDevices: vibrate on devices without a haptic engine.
    virtual void Vibrate(eHapticKind i_Kind, bool i_DefaultToRegularVibrate = false,
                         bool i_AllowVibrationOnLegacyDevices = true) = 0;
};

} // namespace th
