#pragma once

namespace VelmoraSDKSlim {

/// Registers the rate-us popup, its schema, the interaction and feedback managers, and the
/// cross-promotion window and video components (idempotent). Main thread.
void RegisterKitEngagementTypes();

} // namespace VelmoraSDKSlim
