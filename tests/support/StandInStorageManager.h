#pragma once
// Kit tests run without game/: the kit's storage manager names the game's class, which here adds
// nothing to the kit's base.
#include "kit/storage/StorageManagerBase.h"
#include "platform/assets/Reflection.h"

class StorageManager : public VelmoraSDKSlim::StorageManagerBase {
public:
    static void Reflect(th::Reflector<StorageManager>& r) { r.Base<VelmoraSDKSlim::StorageManagerBase>(); }
};
