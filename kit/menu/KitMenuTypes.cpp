/*
 * Binds the concrete menu components to the names under which the type registry knows them. The
 * names are strings independent of the C++ class names, so renaming a class leaves them as they
 * are, while a new component needs its own line here.
 */
#include "kit/menu/KitMenuTypes.h"

#include "kit/menu/ExtendedButton.h"
#include "kit/menu/HUDManager.h"
#include "kit/menu/InputManager.h"
#include "kit/menu/MenuManager.h"
#include "kit/menu/MenuScreenBase.h"
#include "kit/menu/MenuScreensRefs.h"
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

void RegisterKitMenuTypes() {
    auto& registry = th::TypeRegistry::Instance();
    registry.RegisterComponent<MenuManagerV1::MenuManager>("MenuManager");
    registry.RegisterComponent<MenuManagerV1::MenuScreensRefs>("MenuScreensRefs");
    registry.RegisterComponent<ExtendedButton>("ExtendedButton");
    registry.RegisterComponent<HUDManager>("HUDManager");
    // The game's touch-steering InputManager takes the plain name.
    registry.RegisterComponent<InputManager>("VelmoraSDKSlim.InputManager");
}

} // namespace VelmoraSDKSlim
