#pragma once
#include "kit/storage/StorageManagerBase.h"

/// The game's storage manager: the kit's counters and settings plus the game's two extension slots.
/// Reached as StorageManager::Instance() or Managers::Instance()->Storage. Main thread only.
class StorageManager : public VelmoraSDKSlim::StorageManagerBase {
public:
    static constexpr const char* k_ExtendedVariablePersistentKey = "ExtendedVariablePersistent";

    /// Session-only slot; nothing uses it.
    int ExtendedVariableNonPersistent = 0;

    /// Stored slot (default 0); nothing uses it.
    int ExtendedVariablePersistent() const { return GetIntKey(k_ExtendedVariablePersistentKey, 0); }
    void SetExtendedVariablePersistent(int i_Value) { SetIntKey(k_ExtendedVariablePersistentKey, i_Value); }

    static void Reflect(th::Reflector<StorageManager>& r) {
        r.Base<VelmoraSDKSlim::StorageManagerBase>().Field("ExtendedVariableNonPersistent",
                                                           &StorageManager::ExtendedVariableNonPersistent);
    }
};
