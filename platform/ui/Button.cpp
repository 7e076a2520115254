/*
 * Turns pointer events and state changes into a tint and a click. Methods that change the pressed
 * or interactable flag call ApplyTint afterwards, which derives the colour from both flags.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"

namespace th {

void Button::Awake() {
    Component::Awake();
    if (!TargetGraphic) TargetGraphic = GetGameObject().GetComponent<Graphic>();
    ApplyTint();
}

void Button::OnEnable() {
    Component::OnEnable();
    ApplyTint();
}

void Button::OnDisable() {
    Component::OnDisable();
    // Without this, a button disabled while held could come back looking pressed.
    m_Pressed = false;
    ApplyTint();
}

void Button::SetInteractable(bool i_Interactable) {
    m_Interactable = i_Interactable;
    if (!m_Interactable) m_Pressed = false;
    ApplyTint();
}

// Disabled outranks pressed. A colour field changed from outside shows only at the next call.
void Button::ApplyTint() {
    if (Graphic* g = TargetGraphic.Get())
        g->SetStateTint(!m_Interactable ? DisabledColor : m_Pressed ? PressedColor : NormalColor);
}

void Button::Click() {
    if (!m_Interactable || !IsActiveAndEnabled()) return;
    OnClick.Raise();
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!m_Interactable) return;
    m_Pressed = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    m_Pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

} // namespace th
