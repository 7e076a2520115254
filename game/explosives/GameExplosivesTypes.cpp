/*
 * Registers the bomb and the proximity exploder, each under its own class name.
 */
#include "game/explosives/GameExplosivesTypes.h"

#include "game/explosives/Bomb.h"
#include "game/explosives/ProximityExploder.h"

void RegisterGameExplosivesTypes() {
    auto& registry = th::TypeRegistry::Instance();
    registry.RegisterComponent<Bomb>("Bomb");
    registry.RegisterComponent<ProximityExploder>("ProximityExploder");
}
