#pragma once

/// Registers the game's bomb ("Bomb") with th::TypeRegistry. Idempotent; main thread.
void RegisterGameExplosivesTypes();
