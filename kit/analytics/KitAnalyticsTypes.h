#pragma once

namespace VelmoraSDKSlim {

/// Registers the analytics manager (idempotent). Main thread.
void RegisterKitAnalyticsTypes();

} // namespace VelmoraSDKSlim
