/*
 * Binds three component classes to their names in the shared type registry; SoundManager is
 * registered as the derived class, whose Reflect pulls in the base's fields.
 */
#include "kit/sound/KitSoundTypes.h"

#include "kit/sound/HapticManager.h"
#include "kit/sound/ImageToggle.h"
#include "kit/sound/SoundManager.h"
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

void RegisterKitSoundTypes() {
    auto& registry = th::TypeRegistry::Instance();
    registry.RegisterComponent<SoundManagerV1::SoundManager>("SoundManager");
    registry.RegisterComponent<HapticManager>("HapticManager");
    registry.RegisterComponent<ImageToggle>("ImageToggle");
}

} // namespace VelmoraSDKSlim
