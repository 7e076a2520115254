#pragma once

namespace VelmoraSDKSlim {

/// Registers the menu layer's components with the type registry (idempotent). Main thread.
void RegisterKitMenuTypes();

} // namespace VelmoraSDKSlim
