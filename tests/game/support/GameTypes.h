#pragma once
// Registers every type of the three layers, for tests that load the shipped configuration (whose
// level list loads the level templates) or a shipped scene. Idempotent. Main thread.
#include "game/GameTypes.h"
#include "kit/KitTypes.h"
#include "platform/PlatformTypes.h"

namespace th::test {

inline void RegisterShippedLevelTypes() {
    RegisterPlatformTypes();
    VelmoraSDKSlim::RegisterKitTypes();
    RegisterGameTypes();
}

} // namespace th::test
