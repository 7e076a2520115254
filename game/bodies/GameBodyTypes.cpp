/*
 * Hands five component classes to the process-wide type registry, each under its own class name as
 * the string key; another component needs its header and one more call here.
 */
#include "game/bodies/GameBodyTypes.h"

#include "game/bodies/DeadBody.h"
#include "game/bodies/Dumpster.h"
#include "game/bodies/PushableCar.h"
#include "game/bodies/RubbishTruck.h"
#include "game/bodies/TruckAnimation.h"

void RegisterGameBodyTypes() {
    auto& reg = th::TypeRegistry::Instance();
    reg.RegisterComponent<DeadBody>("DeadBody");
    reg.RegisterComponent<Dumpster>("Dumpster");
    reg.RegisterComponent<PushableCar>("PushableCar");
    reg.RegisterComponent<RubbishTruck>("RubbishTruck");
    reg.RegisterComponent<TruckAnimation>("TruckAnimation");
}
