/*
 * Keeps the button and the overlay together with the click subscription that links them.
 */
#pragma once
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

/// A press of ToggleButton shows or hides the frame-rate overlay (FPSObject).
class FPSManager : public th::Component {
public:
    th::Ref<th::Button> ToggleButton;
    th::Ref<th::GameObject> FPSObject;

    void Awake() override;
    void OnDestroy() override;
    void Toggle();

    static void Reflect(th::Reflector<FPSManager>& r) {
        r.Field("ToggleButton", &FPSManager::ToggleButton).Field("FPSObject", &FPSManager::FPSObject);
    }

private:
    // The button Awake subscribed to, so OnDestroy removes the handler from that one even if
    // ToggleButton is reassigned later.
    th::Ref<th::Button> m_Listened;
};
