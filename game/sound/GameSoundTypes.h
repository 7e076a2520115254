#pragma once

/// Registers the game's sound components with the type registry (idempotent). Main thread.
void RegisterGameSoundTypes();
