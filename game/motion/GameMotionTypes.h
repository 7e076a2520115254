#pragma once

/// Registers the game's motion helpers with th::TypeRegistry. Idempotent; main thread.
void RegisterGameMotionTypes();
