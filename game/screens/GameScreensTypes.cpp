/*
 * Makes the screen components known to the type registry under the names that identify them there.
 */
#include "game/screens/GameScreensTypes.h"

#include "game/screens/Loader.h"
#include "game/screens/Screen_Welcome.h"
#include "platform/assets/Reflection.h"

void RegisterGameScreensTypes() {
    auto& registry = th::TypeRegistry::Instance();
    registry.RegisterComponent<Loader>("Loader");
    registry.RegisterComponent<Screen_Welcome>("Screen_Welcome");
}
