#pragma once
// A button that also reports presses, releases and drags as events: the HUD's input button.
// Every event is made holding one do-nothing handler. Main thread only.
#include "platform/assets/Reflection.h"
#include "platform/core/Event.h"
#include "platform/ui/Button.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"

namespace VelmoraSDKSlim {

class ExtendedButton : public th::Button,
                       public th::IBeginDragHandler,
                       public th::IDragHandler,
                       public th::IEndDragHandler {
public:
    using PointerEvent = th::Event<const th::PointerEventData&>;

    th::Event<> onDown;
    th::Event<> onUp;
    PointerEvent OnDownEvent;
    PointerEvent OnUpEvent;
    PointerEvent OnBeginDragEvent;
    PointerEvent OnDragEvent;
    PointerEvent OnEndDragEvent;

    ExtendedButton();

    /// After the button's own handling: OnDownEvent with the pointer data, then onDown.
    void OnPointerDown(const th::PointerEventData& i_Data) override;
    /// After the button's own handling: OnUpEvent, then onUp.
    void OnPointerUp(const th::PointerEventData& i_Data) override;
    void OnBeginDrag(const th::PointerEventData& i_Data) override;
    void OnDrag(const th::PointerEventData& i_Data) override;
    void OnEndDrag(const th::PointerEventData& i_Data) override;

    static void Reflect(th::Reflector<ExtendedButton>& r) { r.Base<th::Button>(); }

private:
    static void NoOp() {}
    static void NoOpData(const th::PointerEventData&) {}
};

} // namespace VelmoraSDKSlim
