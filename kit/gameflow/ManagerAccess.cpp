/*
 * Finds the kit's managers by casting the components set on the managers root at run time. Storage
 * and remote settings are mandatory and throw when absent, while analytics may come back null, so
 * its callers must check.
 */
#include "kit/gameflow/ManagerAccess.h"

#include <stdexcept>
#include <string>

#include "kit/core/Managers.h"
#include "kit/gameflow/IGameFlowAnalytics.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "kit/storage/StorageManagerBase.h"

namespace VelmoraSDKSlim {

namespace {
// The cast gives null for an empty slot and for a component of another type alike, so both end in
// the same exception.
template <class T> T& Require(th::Component* i_Manager, const char* i_Field) {
    if (auto* m = dynamic_cast<T*>(i_Manager)) return *m;
    throw std::logic_error(std::string("Managers: no ") + i_Field + " manager is set on '" +
                           Root().GetGameObject().Path() + "'");
}
} // namespace

ManagersBase& Root() { return *Managers::Instance(); }

StorageManagerBase& RootStorage() {
    return Require<StorageManagerBase>(Root().Storage.Component(), "Storage");
}

RemoteSettingsManager& RootRemoteSettings() {
    return Require<RemoteSettingsManager>(Root().RemoteSettings.Component(), "RemoteSettings");
}

GameManagerV1::IGameFlowAnalytics* RootGameFlowAnalytics() {
    return dynamic_cast<GameManagerV1::IGameFlowAnalytics*>(Root().Analytics.Component());
}

} // namespace VelmoraSDKSlim
