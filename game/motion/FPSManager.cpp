/*
 * Subscribes to the button's click on Awake and unsubscribes on destruction; in between, each
 * click flips the overlay object between active and inactive.
 */
#include "game/motion/FPSManager.h"

void FPSManager::Awake() {
    th::Component::Awake();
    m_Listened = ToggleButton;
    if (th::Button* b = m_Listened.Get()) b->OnClick.Add(this, &FPSManager::Toggle);
}

void FPSManager::OnDestroy() {
    if (th::Button* b = m_Listened.Get()) b->OnClick.Remove(this, &FPSManager::Toggle);
    th::Component::OnDestroy();
}

void FPSManager::Toggle() {
    if (th::GameObject* overlay = FPSObject.Get()) overlay->SetActive(!overlay->ActiveSelf());
}
