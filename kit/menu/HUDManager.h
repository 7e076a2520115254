#pragma once
// The kit's HUD manager: relays the presses of its on-screen input button to the SDK input manager.
// Main thread only.
#include "kit/core/Singleton.h"
#include "kit/menu/ExtendedButton.h"
#include "platform/core/Ref.h"

namespace VelmoraSDKSlim {

class HUDManager : public Singleton<HUDManager> {
public:
    th::Ref<ExtendedButton> InputButton;

    /// Forward to the SDK input manager's InputDown() and InputUp().
    void InputDown(const th::PointerEventData& i_PointerData);
    void InputUp(const th::PointerEventData& i_PointerData);
    /// Editor action: InputButton = the button on the descendant named "Input".
    void SetRefs();

    /// Listens to InputButton while enabled.
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(th::Reflector<HUDManager>& r) {
        r.Base<Singleton<HUDManager>>().Field("InputButton", &HUDManager::InputButton);
    }

private:
    th::Ref<ExtendedButton> m_Listened; // the button the handlers were added to
};

} // namespace VelmoraSDKSlim
