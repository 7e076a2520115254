/*
 * Registers the concrete AnalyticsManager, not its base class, as a component under that same
 * name.
 */
#include "kit/analytics/KitAnalyticsTypes.h"

#include "kit/analytics/AnalyticsManager.h"
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

void RegisterKitAnalyticsTypes() {
    th::TypeRegistry::Instance().RegisterComponent<AnalyticsManager>("AnalyticsManager");
}

} // namespace VelmoraSDKSlim
