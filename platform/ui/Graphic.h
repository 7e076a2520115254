#pragma once
// Base of the drawn UI elements (images and text): colour, pointer blocking and a state tint that a
// button writes to show its pressed or disabled look.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace th {

template <class T> class Reflector;
class RectTransform;
class Canvas;

class Graphic : public Component {
public:
    Color Colour = Color::White();
    /// Whether the element takes the pointer (and blocks what is under it).
    bool RaycastTarget = true;

    static void Reflect(Reflector<Graphic>& r);

    void Awake() override;

    /// Multiplies Colour when drawn; set by a button for its states.
    void SetStateTint(Color i_Tint) { m_StateTint = i_Tint; }
    Color StateTint() const { return m_StateTint; }
    Color DrawColour() const {
        return {Colour.r * m_StateTint.r, Colour.g * m_StateTint.g, Colour.b * m_StateTint.b,
                Colour.a * m_StateTint.a};
    }
    /// The element's rectangle component (added at creation when missing).
    RectTransform* Rect() const;

private:
    Color m_StateTint = Color::White();
};

} // namespace th
