#pragma once

namespace th {

/// Registers the physics components with the type registry so scene files can carry them.
/// Idempotent; call from the main thread before loading files.
void RegisterPhysicsTypes();

} // namespace th
