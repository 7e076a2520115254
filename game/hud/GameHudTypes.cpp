/*
 * Registers the HUD manager and the touch area under their type-name strings.
 */
#include "game/hud/GameHudTypes.h"

#include "game/hud/TouchArea.h"
#include "game/hud/UIManager.h"

void RegisterGameHudTypes() {
    auto& reg = th::TypeRegistry::Instance();
    reg.RegisterComponent<UIManager>("UIManager");
    reg.RegisterComponent<TouchArea>("TouchArea");
}
