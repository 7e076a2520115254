/*
 * Turns anchors, pivot, size delta and local scale into a Placement (origin plus scale) and a
 * rectangle measured from the pivot. ComputePlacement is the core: it asks ParentPlacement for the
 * parent's values, which climbs to the nearest ancestor with a rectangle and calls
 * ComputePlacement there, until a root canvas or the bare screen ends the recursion. Queries for
 * rectangle, position and scale run that chain anew with no cache, so their cost grows with depth.
 * The setters solve the same equations backwards for AnchoredPosition or SizeDelta and leave the
 * anchors alone.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"

namespace th {

namespace {
Vector2 ScreenSizeFor(const GameObject& i_O) {
    if (const Screen* s = i_O.GetEngine().FindSystem<Screen>()) return {float(s->Width), float(s->Height)};
    const Screen defaults;
    return {float(defaults.Width), float(defaults.Height)};
}

// A root canvas spans the screen in its own units.
RectTransform::Placement RootCanvasPlacement(const Canvas& i_Canvas, UiRect& o_LocalRect) {
    const float s = i_Canvas.EffectiveScaleFactor();
    const Vector2 size = i_Canvas.Size();
    o_LocalRect = {0, 0, size.x, size.y};
    return {{0, 0}, {s, s}};
}

/// The anchors in the parent's rectangle: the lower-left one and the span to the upper-right one.
struct AnchorBox {
    Vector2 Min, Span;
};
AnchorBox Anchors(const UiRect& i_Parent, Vector2 i_AnchorMin, Vector2 i_AnchorMax) {
    return {i_Parent.Min() + i_AnchorMin * i_Parent.Size(), (i_AnchorMax - i_AnchorMin) * i_Parent.Size()};
}
} // namespace

Canvas* RectTransform::RootCanvas() const {
    Canvas* root = nullptr;
    // The result is overwritten on the way up, so the last canvas met, the outermost, wins over
    // nested ones.
    for (const GameObject* o = &GetGameObject(); o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

// An object without a rectangle in between is looked through.
RectTransform::Placement RectTransform::ParentPlacement(UiRect& o_ParentLocal) const {
    const Placement p = ParentPlacementOnScreen(o_ParentLocal);
    // The insets are screen pixels and must be divided by the scale, so with a zero scale the
    // parent's rectangle is returned uncut.
    if (!FitSafeArea || p.Scale.x == 0 || p.Scale.y == 0) return p;
    const Screen* s = GetGameObject().GetEngine().FindSystem<Screen>();
    if (!s) return p;
    const ScreenInsets& in = s->SafeArea;
    const float left = float(in.Left) / p.Scale.x, right = float(in.Right) / p.Scale.x;
    const float bottom = float(in.Bottom) / p.Scale.y, top = float(in.Top) / p.Scale.y;
    // With scale 2, a bottom inset of 60 pixels raises Y by 30 units and takes 30 off the height.
    // Insets larger than the parent give size 0, not a negative one. The placement itself stays as
    // it was.
    o_ParentLocal = {o_ParentLocal.X + left, o_ParentLocal.Y + bottom,
                     std::max(0.f, o_ParentLocal.Width - left - right),
                     std::max(0.f, o_ParentLocal.Height - bottom - top)};
    return p;
}

RectTransform::Placement RectTransform::ParentPlacementOnScreen(UiRect& o_ParentLocal) const {
    for (const GameObject* o = GetGameObject().Parent(); o; o = o->Parent()) {
        // Tested before the RectTransform, so a root canvas ends the climb whether or not it has
        // one.
        if (const Canvas* c = o->GetComponent<Canvas>(); c && c->IsRoot())
            return RootCanvasPlacement(*c, o_ParentLocal);
        if (const RectTransform* p = o->GetComponent<RectTransform>())
            return p->ComputePlacement(o_ParentLocal);
    }
    // Under no canvas: the screen itself, in pixels.
    const Vector2 screen = ScreenSizeFor(GetGameObject());
    o_ParentLocal = {0, 0, screen.x, screen.y};
    return {};
}

RectTransform::Placement RectTransform::ComputePlacement(UiRect& o_LocalRect) const {
    if (const Canvas* c = GetGameObject().GetComponent<Canvas>(); c && c->IsRoot())
        return RootCanvasPlacement(*c, o_LocalRect);
    UiRect parent;
    const Placement p = ParentPlacement(parent);
    const AnchorBox a = Anchors(parent, AnchorMin, AnchorMax);
    // Example on one axis: a parent from 0 to 400, anchors 0 and 1, SizeDelta -20, pivot 0.5 and
    // no offset give size 380, the pivot at 200 and a local rectangle from -190 to 190.
    const Vector2 size = a.Span + SizeDelta;
    const Vector2 pivotInParent = a.Min + a.Span * Pivot + AnchoredPosition;
    const Vector3 ls = GetTransform().LocalScale();
    o_LocalRect = {-Pivot.x * size.x, -Pivot.y * size.y, size.x, size.y};
    // The pivot is placed with the parent's scale alone, so the element's own scale grows it about
    // the pivot without moving it. The local rectangle stays unscaled; children receive the
    // product of the scales.
    return {p.Origin + p.Scale * pivotInParent, p.Scale * Vector2(ls.x, ls.y)};
}

UiRect RectTransform::LocalRect() const {
    UiRect r;
    ComputePlacement(r);
    return r;
}

UiRect RectTransform::ScreenRect() const {
    UiRect local;
    const Placement p = ComputePlacement(local);
    const Vector2 a = p.Origin + p.Scale * local.Min();
    const Vector2 b = p.Origin + p.Scale * local.Max();
    const Vector2 lo = glm::min(a, b), hi = glm::max(a, b); // a negative scale mirrors
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vector3 RectTransform::AnchoredPosition3D() const {
    return {AnchoredPosition.x, AnchoredPosition.y, GetTransform().LocalPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const Vector3& i_Position) {
    AnchoredPosition = {i_Position.x, i_Position.y};
    Transform& t = GetTransform();
    const Vector3 local = t.LocalPosition();
    if (local.z != i_Position.z) t.SetLocalPosition({local.x, local.y, i_Position.z});
}

Vector2 RectTransform::Position() const {
    UiRect local;
    return ComputePlacement(local).Origin;
}

Vector2 RectTransform::PixelScale() const {
    UiRect local;
    return ComputePlacement(local).Scale;
}

void RectTransform::SetPosition(Vector2 i_ScreenPixels) {
    if (const Canvas* c = GetGameObject().GetComponent<Canvas>(); c && c->IsRoot())
        return; // fills the screen
    UiRect parent;
    const Placement p = ParentPlacement(parent);
    if (p.Scale.x == 0 || p.Scale.y == 0) return;
    const Vector2 inParent = (i_ScreenPixels - p.Origin) / p.Scale;
    const AnchorBox a = Anchors(parent, AnchorMin, AnchorMax);
    // Reverses the pivot sum in ComputePlacement. With parent origin 0, scale 2, a 400-unit parent
    // and centred anchors, screen x 500 is 250 in the parent, less 200, so 50 is stored.
    AnchoredPosition = inParent - (a.Min + a.Span * Pivot);
}

void RectTransform::SetWidth(float i_Width) {
    UiRect parent;
    ParentPlacement(parent);
    // The anchors already supply their span, so just the difference is stored: width 380 over a
    // 400 span gives -20.
    SizeDelta.x = i_Width - Anchors(parent, AnchorMin, AnchorMax).Span.x;
}

void RectTransform::SetHeight(float i_Height) {
    UiRect parent;
    ParentPlacement(parent);
    SizeDelta.y = i_Height - Anchors(parent, AnchorMin, AnchorMax).Span.y;
}

} // namespace th
