#pragma once
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// Editor-side build tooling data; the running game reads none of it.
class ScreenshotsEditor {
public:
    static void Reflect(th::Reflector<ScreenshotsEditor>&) {}
};

} // namespace VelmoraSDKSlim
