/*
 * Makes the two explosives components known to the type registry, each under the name of its
 * class.
 */
#include "kit/explosives/KitExplosivesTypes.h"

#include "kit/explosives/ExplodingObjectBase.h"
#include "kit/explosives/TriggerCheckBase.h"

namespace VelmoraSDKSlim {

void RegisterKitExplosivesTypes() {
    auto& registry = th::TypeRegistry::Instance();
    registry.RegisterComponent<ExplodingObjectBase>("ExplodingObjectBase");
    registry.RegisterComponent<TriggerCheckBase>("TriggerCheckBase");
}

} // namespace VelmoraSDKSlim
