#pragma once
// The managers the kit reaches through the managers root, typed by their kit classes, so kit code
// does not need the game's classes. Main thread only.

namespace VelmoraSDKSlim {

class StorageManagerBase;
class RemoteSettingsManager;
class ManagersBase;

namespace GameManagerV1 {
class IGameFlowAnalytics;
}

/// Managers::Instance() (found or created, as any singleton).
ManagersBase& Root();
/// The root's storage manager; throws std::logic_error when none is set.
StorageManagerBase& RootStorage();
/// The root's remote settings manager; throws std::logic_error when none is set.
RemoteSettingsManager& RootRemoteSettings();
/// The root's analytics manager when it takes the game-flow reports, else nullptr.
GameManagerV1::IGameFlowAnalytics* RootGameFlowAnalytics();

} // namespace VelmoraSDKSlim
