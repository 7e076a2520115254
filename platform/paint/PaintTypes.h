#pragma once
// Registers the paint components with the type registry so scene and template files can carry
// them. Idempotent; call from the main thread before loading files.

namespace th {

void RegisterPaintTypes();

} // namespace th
