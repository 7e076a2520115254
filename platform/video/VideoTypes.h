#pragma once
// Registers the video player with the type registry so scene and template files can carry it.
// Idempotent; call once at start-up from the main thread.

namespace th {

void RegisterVideoTypes();

} // namespace th
