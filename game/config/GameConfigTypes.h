#pragma once

/// Registers the game's configuration asset, and the kit's, with the type registry (idempotent).
void RegisterGameConfigTypes();
