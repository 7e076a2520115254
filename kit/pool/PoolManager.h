#pragma once
#include "kit/pool/PoolManagerBase.h"

namespace VelmoraSDKSlim {

/// The game's object pool; adds nothing to the kit's.
class PoolManager : public PoolManagerBase {
public:
    static void Reflect(th::Reflector<PoolManager>& r) { r.Base<PoolManagerBase>(); }
};

} // namespace VelmoraSDKSlim
