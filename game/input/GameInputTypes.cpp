/*
 * Registers the input manager under its type-name string.
 */
#include "game/input/GameInputTypes.h"

#include "game/input/InputManager.h"

void RegisterGameInputTypes() {
    th::TypeRegistry::Instance().RegisterComponent<InputManager>("InputManager");
}
