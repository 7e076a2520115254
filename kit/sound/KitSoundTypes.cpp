#include "kit/sound/KitSoundTypes.h"

#include "kit/sound/HapticManager.h"
#include "kit/sound/SoundManager.h"
#include "platform/assets/Reflection.h"
#if defined(TH_KIT_SOUND_HAS_UI)
#include "kit/sound/ImageToggle.h"
#endif

namespace VelmoraSDKSlim {

void RegisterKitSoundTypes() {
    auto& registry = th::TypeRegistry::Instance();
    registry.RegisterComponent<SoundManagerV1::SoundManager>("SoundManager");
    registry.RegisterComponent<HapticManager>("HapticManager");
#if defined(TH_KIT_SOUND_HAS_UI)
    registry.RegisterComponent<ImageToggle>("ImageToggle");
#endif
}

} // namespace VelmoraSDKSlim
