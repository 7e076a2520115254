/*
 * Filters vibration requests through the managers root's switch and the stored vibration setting,
 * then passes them to the engine's haptics with the integer turned into a platform kind.
 */
#include "kit/sound/HapticManager.h"

#include "kit/core/ManagerAccess.h"
#include "kit/core/Managers.h"
#include "kit/sound/HapticsSystem.h"
#include "kit/storage/StorageManagerBase.h"
#include "platform/core/Engine.h"

namespace VelmoraSDKSlim {

namespace {
// Values outside the named range, such as -1 or 7, become Default, so no stray enum value reaches
// the platform.
th::eHapticKind KindOf(int i_Haptic) {
    if (i_Haptic >= static_cast<int>(th::eHapticKind::Selection) &&
        i_Haptic <= static_cast<int>(th::eHapticKind::HeavyImpact))
        return static_cast<th::eHapticKind>(i_Haptic);
    return th::eHapticKind::Default;
}
} // namespace

bool HapticManager::IsAllowed() const {
    // The gate looks for the root but never creates one.
    const Managers* root =
        Managers::IsInstanceNull() ? GetEngine().FindObjectOfType<Managers>() : Managers::Instance();
    // Evaluated left to right: storage is asked just when a root exists and its switch is on.
    return root && root->IsHapticEnabled && RootStorage().IsVibrationOn();
}

// The platform's own defaults for the two flags.
void HapticManager::Haptic(int i_Haptic) { Haptic(i_Haptic, false, true); }

void HapticManager::Haptic(int i_Haptic, bool defaultToRegularVibrate, bool allowVibrationOnLegacyDevices) {
    if (!IsAllowed()) return;
    HapticsSystem::Of(GetEngine())
        .Haptics()
        .Vibrate(KindOf(i_Haptic), defaultToRegularVibrate, allowVibrationOnLegacyDevices);
}

} // namespace VelmoraSDKSlim
