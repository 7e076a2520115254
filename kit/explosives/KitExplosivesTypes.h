#pragma once

namespace VelmoraSDKSlim {

/// Registers the exploding object and the trigger zone with the type registry (idempotent).
void RegisterKitExplosivesTypes();

} // namespace VelmoraSDKSlim
