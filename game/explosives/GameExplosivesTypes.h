#pragma once

/// Registers the game's bomb and proximity exploder with th::TypeRegistry. Idempotent; main thread.
void RegisterGameExplosivesTypes();
