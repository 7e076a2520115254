/*
 * Relays the five pointer callbacks to the HUD singleton, dropping the event data, since the input
 * manager samples the pointer position for itself.
 */
#include "game/hud/TouchArea.h"

#include "game/hud/UIManager.h"

void TouchArea::OnPointerDown(const th::PointerEventData&) { UIManager::Instance()->PointerDown(); }
void TouchArea::OnPointerUp(const th::PointerEventData&) { UIManager::Instance()->PointerUp(); }
void TouchArea::OnBeginDrag(const th::PointerEventData&) { UIManager::Instance()->BeginDrag(); }
void TouchArea::OnDrag(const th::PointerEventData&) { UIManager::Instance()->Drag(); }
void TouchArea::OnEndDrag(const th::PointerEventData&) { UIManager::Instance()->EndDrag(); }
