#pragma once

namespace VelmoraSDKSlim {

/// Registers "RemoteSettingsManager" and "RemoteConfigSource" with th::TypeRegistry. Idempotent.
void RegisterRemoteConfigTypes();

} // namespace VelmoraSDKSlim
