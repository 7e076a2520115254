/*
 * Makes the follow camera known to the type registry as "CameraBehaviour".
 */
#include "game/camera/GameCameraTypes.h"

#include "game/camera/CameraBehaviour.h"

void RegisterGameCameraTypes() {
    th::TypeRegistry::Instance().RegisterComponent<CameraBehaviour>("CameraBehaviour");
}
