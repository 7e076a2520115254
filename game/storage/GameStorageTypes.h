#pragma once

/// Registers the game's storage components ("StorageManager") with th::TypeRegistry. Idempotent.
void RegisterGameStorageTypes();
