/*
 * Shows and moves a splash effect according to the painter's last hit, toggling it just when the
 * landing state changes.
 */
#include "game/hose/WaterSplash.h"

void WaterSplash::LateUpdate() {
    Component::LateUpdate();
    th::GameObject* splash = Splash.Get();
    const th::WaterPainter* painter = Painter.Get();
    if (!splash || !painter) return;
    const th::WaterPainter::Hit& hit = painter->LastHit();
    const bool landing = static_cast<bool>(hit.Surface);
    if (splash->ActiveSelf() != landing) splash->SetActive(landing);
    // Sits 0.02 above the hit point.
    if (landing) splash->GetTransform().SetPosition(hit.Point + th::Vector3(0, 0.02f, 0));
}
