#include "game/explosives/GameExplosivesTypes.h"

#include "game/explosives/Bomb.h"

void RegisterGameExplosivesTypes() { th::TypeRegistry::Instance().RegisterComponent<Bomb>("Bomb"); }
