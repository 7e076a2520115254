#pragma once

/// Registers the game's pooled effects ("PooledEffect", "FootstepDust") with th::TypeRegistry.
void RegisterGameEffectsTypes();
