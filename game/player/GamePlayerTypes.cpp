/*
 * Binds the two player components to their string names in the type registry.
 */
#include "game/player/GamePlayerTypes.h"

#include "game/player/PlayerController.h"
#include "game/player/PlayerPose.h"

void RegisterGamePlayerTypes() {
    auto& reg = th::TypeRegistry::Instance();
    reg.RegisterComponent<PlayerController>("PlayerController");
    reg.RegisterComponent<PlayerPose>("PlayerPose");
}
