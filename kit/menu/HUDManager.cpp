/*
 * Passes presses and releases of the input button on to the InputManager while the HUD is enabled.
 */
#include "kit/menu/HUDManager.h"

#include "kit/core/Utils.h"
#include "kit/menu/InputManager.h"

namespace VelmoraSDKSlim {

void HUDManager::InputDown(const th::PointerEventData&) { InputManager::Instance()->InputDown(); }

void HUDManager::InputUp(const th::PointerEventData&) { InputManager::Instance()->InputUp(); }

void HUDManager::SetRefs() {
    th::GameObject* input = Utils::FindDeepChild(GetGameObject(), "Input");
    // With no "Input" object below, the reference becomes null and OnEnable subscribes to nothing.
    InputButton = input ? input->GetComponent<ExtendedButton>() : nullptr;
}

void HUDManager::OnEnable() {
    Singleton<HUDManager>::OnEnable();
    // Remembers the button actually subscribed to, so that OnDisable removes the handlers from
    // that one even if InputButton was set to another in between.
    m_Listened = InputButton;
    if (ExtendedButton* b = m_Listened.Get()) {
        b->OnDownEvent.Add(this, &HUDManager::InputDown);
        b->OnUpEvent.Add(this, &HUDManager::InputUp);
    }
}

void HUDManager::OnDisable() {
    Singleton<HUDManager>::OnDisable();
    if (ExtendedButton* b = m_Listened.Get()) {
        b->OnDownEvent.Remove(this, &HUDManager::InputDown);
        b->OnUpEvent.Remove(this, &HUDManager::InputUp);
    }
    m_Listened.Reset();
}

} // namespace VelmoraSDKSlim
