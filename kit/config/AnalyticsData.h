#pragma once
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// Editor-side tooling data; the running game reads none of it.
class AnalyticsData {
public:
    static void Reflect(th::Reflector<AnalyticsData>&) {}
};

} // namespace VelmoraSDKSlim
