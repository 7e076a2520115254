#pragma once
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// Editor-side tooling data; the running game reads none of it.
class SyncData {
public:
    static void Reflect(th::Reflector<SyncData>&) {}
};

} // namespace VelmoraSDKSlim
