#pragma once
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"

namespace VelmoraSDKSlim {

/// Turns a haptic kind into a vibration through HapticsSystem, only while the managers root exists,
/// its IsHapticEnabled master switch is set and storage's IsVibrationOn holds; otherwise nothing.
/// A child of the managers root, reached as Managers::Instance()->HapticManager. Kinds as integers:
/// Selection 0, Success 1, Warning 2, Failure 3, LightImpact 4, MediumImpact 5, HeavyImpact 6;
/// any other value (None = 7 included) plays the default vibration. Main thread.
class HapticManager : public th::Component {
public:
    void Haptic(int i_Haptic);
    /// Passes the kind and both flags to the platform: fall back to a plain vibration where the kind
    /// is unsupported; vibrate on devices without a haptic engine.
    void Haptic(int i_Haptic, bool defaultToRegularVibrate, bool allowVibrationOnLegacyDevices);

    static void Reflect(th::Reflector<HapticManager>&) {}

private:
    bool IsAllowed() const;
};

} // namespace VelmoraSDKSlim
