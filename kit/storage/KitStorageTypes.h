#pragma once

namespace VelmoraSDKSlim {

/// Registers the kit's storage components with th::TypeRegistry. Idempotent; main thread.
/// StorageManagerBase is only a base: the game registers its StorageManager.
void RegisterKitStorageTypes();

} // namespace VelmoraSDKSlim
