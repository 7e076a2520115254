#include "platform/ui/RectTransform.h"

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
} // namespace

Canvas* RectTransform::RootCanvas() const {
    Canvas* root = nullptr;
    for (const GameObject* o = &GetGameObject(); o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

// A root canvas spans the screen; an object without a rectangle in between is looked through.
RectTransform::Placement RectTransform::ParentPlacement(UiRect& o_ParentLocal) const {
    for (const GameObject* o = GetGameObject().Parent(); o; o = o->Parent()) {
        if (const Canvas* c = o->GetComponent<Canvas>(); c && c->IsRoot()) {
            const float s = c->EffectiveScaleFactor();
            const Vector2 size = c->Size();
            o_ParentLocal = {0, 0, size.x, size.y};
            return {{0, 0}, {s, s}};
        }
        if (const RectTransform* p = o->GetComponent<RectTransform>()) return p->ComputePlacement(o_ParentLocal);
    }
    // Under no canvas: the screen itself, in pixels.
    const Vector2 screen = ScreenSizeFor(GetGameObject());
    o_ParentLocal = {0, 0, screen.x, screen.y};
    return {};
}

RectTransform::Placement RectTransform::ComputePlacement(UiRect& o_LocalRect) const {
    if (const Canvas* c = GetGameObject().GetComponent<Canvas>(); c && c->IsRoot()) {
        const float s = c->EffectiveScaleFactor();
        const Vector2 size = c->Size();
        o_LocalRect = {0, 0, size.x, size.y};
        return {{0, 0}, {s, s}};
    }
    UiRect parent;
    const Placement p = ParentPlacement(parent);
    const Vector2 anchorMin = parent.Min() + AnchorMin * parent.Size();
    const Vector2 anchorMax = parent.Min() + AnchorMax * parent.Size();
    const Vector2 size = (anchorMax - anchorMin) + SizeDelta;
    const Vector2 pivotInParent = anchorMin + (anchorMax - anchorMin) * Pivot + AnchoredPosition;
    const Vector3 ls = GetTransform().LocalScale();
    o_LocalRect = {-Pivot.x * size.x, -Pivot.y * size.y, size.x, size.y};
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
    const Vector2 lo = glm::min(a, b), hi = glm::max(a, b);  // a negative scale mirrors
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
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
    if (const Canvas* c = GetGameObject().GetComponent<Canvas>(); c && c->IsRoot()) return;  // fills the screen
    UiRect parent;
    const Placement p = ParentPlacement(parent);
    if (p.Scale.x == 0 || p.Scale.y == 0) return;
    const Vector2 inParent = (i_ScreenPixels - p.Origin) / p.Scale;
    const Vector2 anchorMin = parent.Min() + AnchorMin * parent.Size();
    const Vector2 anchorMax = parent.Min() + AnchorMax * parent.Size();
    AnchoredPosition = inParent - (anchorMin + (anchorMax - anchorMin) * Pivot);
}

void RectTransform::SetWidth(float i_Width) {
    UiRect parent;
    ParentPlacement(parent);
    SizeDelta.x = i_Width - (AnchorMax.x - AnchorMin.x) * parent.Width;
}

void RectTransform::SetHeight(float i_Height) {
    UiRect parent;
    ParentPlacement(parent);
    SizeDelta.y = i_Height - (AnchorMax.y - AnchorMin.y) * parent.Height;
}

} // namespace th
