/*
 * Registers the kit's config types first, then the game's asset that builds on them.
 */
#include "game/config/GameConfigTypes.h"

#include "game/config/GameConfig.h"
#include "kit/config/KitConfigTypes.h"
#include "platform/assets/Reflection.h"

void RegisterGameConfigTypes() {
    VelmoraSDKSlim::RegisterKitConfigTypes();
    th::TypeRegistry::Instance().RegisterAsset<GameConfig>("GameConfig");
}
