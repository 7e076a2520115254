#pragma once

namespace VelmoraSDKSlim {

/// Registers the rate-us popup, its schema, the interaction and feedback managers (idempotent). Main thread.
void RegisterKitEngagementTypes();

} // namespace VelmoraSDKSlim
