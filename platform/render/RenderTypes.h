#pragma once
// Registers the render components with the type registry so scene and template files can carry
// them. Idempotent; call once at start-up from the main thread.

namespace th {

void RegisterRenderTypes();

} // namespace th
