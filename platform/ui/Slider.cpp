/*
 * Keeps a value in [0, 1] and mirrors it into the anchors of the fill and handle. Pointer presses
 * and drags go through SetValue, which notifies listeners.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace th {

void Slider::SetValueWithoutNotify(float i_Value) {
    m_Value = std::clamp(i_Value, 0.f, 1.f);
    UpdateVisuals();
}

void Slider::SetValue(float i_Value) {
    const float old = m_Value;
    SetValueWithoutNotify(i_Value);
    // Compares after clamping, so setting 1.5 on a full slider raises nothing.
    if (m_Value != old) OnValueChanged.Raise(m_Value);
}

void Slider::OnEnable() {
    Component::OnEnable();
    SetValueWithoutNotify(m_Value); // a value read from data may lie outside [0, 1]
}

void Slider::UpdateVisuals() {
    if (RectTransform* f = FillRect.Get()) {
        // Only horizontal anchors move: at 0.25 the fill's anchors span the parent's left quarter.
        f->AnchorMin.x = 0;
        f->AnchorMax.x = m_Value;
    }
    if (RectTransform* h = HandleRect.Get()) h->AnchorMin.x = h->AnchorMax.x = m_Value;
}

void Slider::SetFromPointer(Vector2 i_Position) {
    if (!Interactable) return;
    const RectTransform* r = GetGameObject().GetComponent<RectTransform>();
    if (!r) return;
    const UiRect rect = r->ScreenRect();
    if (rect.Width <= 0) return;
    // Positions beyond either end are clamped by SetValue.
    SetValue((i_Position.x - rect.X) / rect.Width);
}

void Slider::OnPointerDown(const PointerEventData& i_Data) { SetFromPointer(i_Data.Position); }
void Slider::OnDrag(const PointerEventData& i_Data) { SetFromPointer(i_Data.Position); }

} // namespace th
