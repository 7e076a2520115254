/*
 * Enters the sound component in the type registry by name.
 */
#include "game/sound/GameSoundTypes.h"

#include "game/sound/GameSounds.h"

void RegisterGameSoundTypes() { th::TypeRegistry::Instance().RegisterComponent<GameSounds>("GameSounds"); }
