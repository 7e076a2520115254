#pragma once
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// Editor-side build tooling data; the running game reads none of it.
class SyncEditor {
public:
    static void Reflect(th::Reflector<SyncEditor>&) {}
};

} // namespace VelmoraSDKSlim
