#pragma once

/// Registers the player components with the type registry (idempotent). Main thread.
void RegisterGamePlayerTypes();
