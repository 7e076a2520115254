#pragma once

namespace VelmoraSDKSlim {

/// Registers the kit's core components with the type registry (idempotent). Main thread.
void RegisterKitCoreTypes();

} // namespace VelmoraSDKSlim
