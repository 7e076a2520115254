/*
 * Registers the pooled effect and the footstep dust, each under its own class name.
 */
#include "game/effects/GameEffectsTypes.h"

#include "game/effects/FootstepDust.h"
#include "game/effects/PooledEffect.h"

void RegisterGameEffectsTypes() {
    auto& registry = th::TypeRegistry::Instance();
    registry.RegisterComponent<PooledEffect>("PooledEffect");
    registry.RegisterComponent<FootstepDust>("FootstepDust");
}
