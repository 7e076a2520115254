#pragma once

namespace VelmoraSDKSlim {

/// Registers the kit's motion and effect helpers with the type registry (idempotent). Main thread.
void RegisterKitMotionTypes();

} // namespace VelmoraSDKSlim
