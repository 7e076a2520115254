/*
 * Registers the kit's four core component classes with the type registry, each under its class
 * name.
 */
#include "kit/core/KitCoreTypes.h"

#include "kit/core/MainThreadDispatcher.h"
#include "kit/core/Managers.h"
#include "kit/core/PersistAcrossScenes.h"
#include "kit/core/SplashScreenManager.h"
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

void RegisterKitCoreTypes() {
    auto& registry = th::TypeRegistry::Instance();
    registry.RegisterComponent<Managers>("Managers");
    registry.RegisterComponent<PersistAcrossScenes>("PersistAcrossScenes");
    // Registering the type is not enough for MainThreadDispatcher::Instance(), which throws until
    // a dispatcher has woken.
    registry.RegisterComponent<MainThreadDispatcher>("MainThreadDispatcher");
    registry.RegisterComponent<SplashScreenManager>("SplashScreenManager");
}

} // namespace VelmoraSDKSlim
