#include "game/screens/GameScreensTypes.h"

#include "game/screens/Loader.h"
#include "platform/assets/Reflection.h"

void RegisterGameScreensTypes() { th::TypeRegistry::Instance().RegisterComponent<Loader>("Loader"); }
