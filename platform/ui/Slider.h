#pragma once
// A left-to-right bar with a value in [0, 1]: the fill rectangle's right anchor follows the value
// (and the handle's anchors, when set). Tapping or dragging on it sets the value from the pointer
// while it is interactable.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/RectTransform.h"

namespace th {

template <class T> class Reflector;

class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    Ref<RectTransform> FillRect;
    Ref<RectTransform> HandleRect;
    bool Interactable = true;
    /// Raised with the new value when it changes.
    Event<float> OnValueChanged;

    static void Reflect(Reflector<Slider>& r);

    float Value() const { return m_Value; }
    /// Clamps into [0, 1], moves the fill and raises OnValueChanged when the value changed.
    void SetValue(float i_Value);
    void SetValueWithoutNotify(float i_Value);

    void OnEnable() override;
    void OnPointerDown(const PointerEventData& i_Data) override;
    void OnDrag(const PointerEventData& i_Data) override;

private:
    void UpdateVisuals();
    void SetFromPointer(Vector2 i_Position);
    float m_Value = 0;
};

} // namespace th
