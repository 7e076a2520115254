#pragma once

/// Registers the hydrant and the hose rope with the type registry (idempotent). Main thread.
void RegisterGameHoseTypes();
