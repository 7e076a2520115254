/*
 * Forwards pointer input to event lists. Presses and releases pass through the base button first
 * and then raise two events, while drags raise a single one.
 */
#include "kit/menu/ExtendedButton.h"

namespace VelmoraSDKSlim {

ExtendedButton::ExtendedButton() {
    onDown.Add(&NoOp);
    onUp.Add(&NoOp);
    // The loop goes over addresses so that the handler lands in the members themselves. These
    // events carry pointer data, hence the separate handler that accepts it.
    for (PointerEvent* e : {&OnDownEvent, &OnUpEvent, &OnBeginDragEvent, &OnDragEvent, &OnEndDragEvent})
        e->Add(&NoOpData);
}

void ExtendedButton::OnPointerDown(const th::PointerEventData& i_Data) {
    th::Button::OnPointerDown(i_Data);
    OnDownEvent.Raise(i_Data);
    onDown.Raise();
}

void ExtendedButton::OnPointerUp(const th::PointerEventData& i_Data) {
    th::Button::OnPointerUp(i_Data);
    OnUpEvent.Raise(i_Data);
    onUp.Raise();
}

void ExtendedButton::OnBeginDrag(const th::PointerEventData& i_Data) { OnBeginDragEvent.Raise(i_Data); }

void ExtendedButton::OnDrag(const th::PointerEventData& i_Data) { OnDragEvent.Raise(i_Data); }

void ExtendedButton::OnEndDrag(const th::PointerEventData& i_Data) { OnEndDragEvent.Raise(i_Data); }

} // namespace VelmoraSDKSlim
