/*
 * Registers the hydrant, rope and splash components under the string names by which the type
 * registry knows them.
 */
#include "game/hose/GameHoseTypes.h"

#include "game/hose/SimpleRope.h"
#include "game/hose/WaterHydrant.h"
#include "game/hose/WaterSplash.h"

void RegisterGameHoseTypes() {
    auto& reg = th::TypeRegistry::Instance();
    reg.RegisterComponent<WaterHydrant>("WaterHydrant");
    reg.RegisterComponent<SimpleRope>("SimpleRope");
    reg.RegisterComponent<WaterSplash>("WaterSplash");
}
