/*
 * Registers the kit's storage types, then the game's own manager, which reflects a kit class as
 * its base.
 */
#include "game/storage/GameStorageTypes.h"

#include "game/storage/StorageManager.h"
#include "kit/storage/KitStorageTypes.h"
#include "platform/assets/Reflection.h"

void RegisterGameStorageTypes() {
    VelmoraSDKSlim::RegisterKitStorageTypes();
    th::TypeRegistry::Instance().RegisterComponent<StorageManager>("StorageManager");
}
