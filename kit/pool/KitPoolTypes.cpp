/*
 * Binds the name PoolManager to its component class for the registry.
 */
#include "kit/pool/KitPoolTypes.h"

#include "kit/pool/PoolManager.h"

namespace VelmoraSDKSlim {

void RegisterKitPoolTypes() { th::TypeRegistry::Instance().RegisterComponent<PoolManager>("PoolManager"); }

} // namespace VelmoraSDKSlim
