#pragma once
// A tappable element: OnClick runs when a pointer goes down and up over it without dragging while
// it is interactable. A non-interactable button still takes the pointer (it blocks what is under
// it) but neither clicks nor shows the pressed look. The target graphic is tinted for the normal,
// pressed and disabled states. Main thread only.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace th {

template <class T> class Reflector;

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    /// Tinted for the states; the graphic on the same object when not set.
    Ref<Graphic> TargetGraphic;
    Color NormalColor{1, 1, 1, 1};
    Color PressedColor{0.784f, 0.784f, 0.784f, 1};
    Color DisabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    /// Click listeners: add and remove by identity (Add/Remove), or all at once (Clear).
    Event<> OnClick;

    static void Reflect(Reflector<Button>& r);

    bool IsInteractable() const { return m_Interactable; }
    void SetInteractable(bool i_Interactable);
    bool IsPressed() const { return m_Pressed; }
    /// Raises OnClick as a tap would: only while interactable, active and enabled.
    void Click();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& i_Data) override;
    void OnPointerUp(const PointerEventData& i_Data) override;
    void OnPointerClick(const PointerEventData& i_Data) override;

private:
    void ApplyTint();
    bool m_Interactable = true;
    bool m_Pressed = false;
};

} // namespace th
