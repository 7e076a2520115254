#pragma once

/// Registers the game's input components with the type registry (idempotent). Main thread.
void RegisterGameInputTypes();
