#pragma once
// Registers the animator with the type registry so scene and template files can carry it.
// Idempotent; call from the main thread before loading files.

namespace th {

void RegisterAnimTypes();

} // namespace th
