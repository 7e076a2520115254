#pragma once
// The HUD's full-screen touch area, under the buttons: its pointer-down, pointer-up, begin-drag,
// drag and end-drag go to UIManager's forwarding operations of the same names. Put it on an element
// with a graphic that takes the pointer (a transparent image). Main thread only.
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"

class TouchArea : public th::Component,
                  public th::IPointerDownHandler,
                  public th::IPointerUpHandler,
                  public th::IBeginDragHandler,
                  public th::IDragHandler,
                  public th::IEndDragHandler {
public:
    static void Reflect(th::Reflector<TouchArea>&) {}

    void OnPointerDown(const th::PointerEventData& i_Data) override;
    void OnPointerUp(const th::PointerEventData& i_Data) override;
    void OnBeginDrag(const th::PointerEventData& i_Data) override;
    void OnDrag(const th::PointerEventData& i_Data) override;
    void OnEndDrag(const th::PointerEventData& i_Data) override;
};
