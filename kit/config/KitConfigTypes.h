#pragma once

namespace VelmoraSDKSlim {

/// Registers the kit's configuration assets with the type registry (idempotent). Main thread.
void RegisterKitConfigTypes();

} // namespace VelmoraSDKSlim
