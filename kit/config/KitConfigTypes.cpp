/*
 * Registers three configuration asset classes with the shared type registry.
 */
#include "kit/config/KitConfigTypes.h"

#include "kit/config/AdConfiguration.h"
#include "kit/config/GameSettings.h"
#include "kit/config/GameSettingsData.h"
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

void RegisterKitConfigTypes() {
    auto& registry = th::TypeRegistry::Instance();
    // The registered name is a plain string, so renaming the class does not change it.
    registry.RegisterAsset<GameSettings>("GameSettings");
    registry.RegisterAsset<GameSettingsData>("GameSettingsData");
    registry.RegisterAsset<AdConfiguration>("AdConfiguration");
}

} // namespace VelmoraSDKSlim
