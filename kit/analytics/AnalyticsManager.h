#pragma once
#include "kit/analytics/AnalyticsManagerBase.h"

namespace VelmoraSDKSlim {

/// The game's analytics manager; adds nothing to the kit's.
class AnalyticsManager : public AnalyticsManagerBase {
public:
    static void Reflect(th::Reflector<AnalyticsManager>& r) { r.Base<AnalyticsManagerBase>(); }
};

} // namespace VelmoraSDKSlim
