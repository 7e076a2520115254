/*
 * Reaches managers through the root singleton: the analytics accessor passes the stored component
 * and its field name to RequireManager, which returns it cast or ends in ThrowNoManager.
 */
#include "kit/core/ManagerAccess.h"

#include <stdexcept>
#include <string>

#include "kit/core/IGameFlowAnalytics.h"
#include "kit/core/Managers.h"

namespace VelmoraSDKSlim {

ManagersBase& Root() { return *Managers::Instance(); }

GameManagerV1::IGameFlowAnalytics& RootGameFlowAnalytics() {
    return RequireManager<GameManagerV1::IGameFlowAnalytics>(Root().Analytics.Component(), "Analytics");
}

void ThrowNoManager(const char* i_Field) {
    throw std::logic_error(std::string("Managers: no ") + i_Field + " manager is set on '" +
                           Root().GetGameObject().Path() + "'");
}

} // namespace VelmoraSDKSlim
