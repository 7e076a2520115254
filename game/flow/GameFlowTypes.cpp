/*
 * Makes the game manager known to the type registry as "GameManager".
 */
#include "game/flow/GameFlowTypes.h"

#include "game/flow/GameManager.h"
#include "platform/assets/Reflection.h"

void RegisterGameFlowTypes() { th::TypeRegistry::Instance().RegisterComponent<GameManager>("GameManager"); }
