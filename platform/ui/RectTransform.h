#pragma once
// Layout of a UI element inside its parent's rectangle, the way the HUD is authored: anchors are
// fractions of the parent's rectangle, the pivot is a fraction of the element's own rectangle, the
// anchored position moves the pivot away from the anchors' reference point and the size delta is
// added to the span between the anchors. A root canvas's rectangle is the whole screen in canvas
// units (screen pixels / scale factor). The object's local scale (x, y) scales the element and its
// children about the pivot; rotation is not applied to UI. Computed on demand, so a change shows at
// once. Main thread only.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace th {

template <class T> class Reflector;
class Canvas;

class RectTransform : public Component {
public:
    Vector2 AnchorMin{0.5f, 0.5f};
    Vector2 AnchorMax{0.5f, 0.5f};
    Vector2 Pivot{0.5f, 0.5f};
    /// Pivot offset from the anchors' reference point, parent units.
    Vector2 AnchoredPosition{0, 0};
    /// Size minus the span between the anchors, parent units.
    Vector2 SizeDelta{100, 100};
    /// Lays the element out in its parent's rectangle less the screen's safe-area insets, so what
    /// it holds stays clear of a notch or a home bar. For an element right under a root canvas.
    bool FitSafeArea = false;

    /// The anchored position with the object's local z (what UI tweens move).
    Vector3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& i_Position);

    static void Reflect(Reflector<RectTransform>& r);

    /// The element's rectangle in screen pixels, origin bottom-left.
    UiRect ScreenRect() const;
    /// The element's rectangle in its own units, relative to its pivot.
    UiRect LocalRect() const;
    float Width() const { return LocalRect().Width; }
    float Height() const { return LocalRect().Height; }
    /// Sets the size (own units) keeping the anchors.
    void SetWidth(float i_Width);
    void SetHeight(float i_Height);
    void SetSize(Vector2 i_Size) {
        SetWidth(i_Size.x);
        SetHeight(i_Size.y);
    }
    /// The pivot's screen position in pixels (origin bottom-left).
    Vector2 Position() const;
    /// Moves the element so that its pivot sits at a screen position in pixels.
    void SetPosition(Vector2 i_ScreenPixels);
    /// Screen pixels per unit of this element (the canvas scale factor times the local scales).
    Vector2 PixelScale() const;
    /// The outermost canvas above (or on) this element, or nullptr when it is under none.
    Canvas* RootCanvas() const;

    /// Screen point = Origin + Scale * local point.
    struct Placement {
        Vector2 Origin{0, 0};
        Vector2 Scale{1, 1};
    };
    Placement ComputePlacement(UiRect& o_LocalRect) const;

private:
    Placement ParentPlacement(UiRect& o_ParentLocal) const;
    Placement ParentPlacementOnScreen(UiRect& o_ParentLocal) const;
};

} // namespace th
