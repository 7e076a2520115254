/*
 * Makes the exit component known to the type registry as "ExitPoint".
 */
#include "game/exit/GameExitTypes.h"

#include "game/exit/ExitPoint.h"

void RegisterGameExitTypes() { th::TypeRegistry::Instance().RegisterComponent<ExitPoint>("ExitPoint"); }
