#pragma once

/// Registers the game's screen components ("Loader", "Screen_Welcome") with th::TypeRegistry.
/// Idempotent; main thread.
void RegisterGameScreensTypes();
