/*
 * Gives a drawn element a RectTransform on Awake if it has none, and looks it up afresh on each
 * Rect call.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace th {

void Graphic::Awake() {
    Component::Awake();
    if (!GetGameObject().GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
}

RectTransform* Graphic::Rect() const { return GetGameObject().GetComponent<RectTransform>(); }

} // namespace th
