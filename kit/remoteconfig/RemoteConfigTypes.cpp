/*
 * Ties the two remote-config component types to the names under which the registry knows them;
 * each string equals its class name.
 */
#include "kit/remoteconfig/RemoteConfigTypes.h"

#include "kit/remoteconfig/RemoteConfigSource.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"

namespace VelmoraSDKSlim {

void RegisterRemoteConfigTypes() {
    auto& registry = th::TypeRegistry::Instance();
    registry.RegisterComponent<RemoteSettingsManager>("RemoteSettingsManager");
    registry.RegisterComponent<RemoteConfigSource>("RemoteConfigSource");
}

} // namespace VelmoraSDKSlim
