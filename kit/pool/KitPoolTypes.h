#pragma once

namespace VelmoraSDKSlim {

/// Registers the object pool ("PoolManager") with the type registry (idempotent). Main thread.
void RegisterKitPoolTypes();

} // namespace VelmoraSDKSlim
