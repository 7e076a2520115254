/*
 * Works out how many pixels a canvas unit covers, how large the canvas is in those units and which
 * order it sorts by. Nothing is stored: each call reads the public fields, the Screen system and
 * the parent chain again, so a resize or a new parent shows at the next call.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"

namespace th {

Vector2 Canvas::ScreenSize() const {
    if (const Screen* s = GetEngine().FindSystem<Screen>()) return {float(s->Width), float(s->Height)};
    const Screen defaults;
    return {float(defaults.Width), float(defaults.Height)};
}

bool Canvas::IsRoot() const {
    for (const GameObject* o = GetGameObject().Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

float Canvas::EffectiveScaleFactor() const {
    // A nested canvas scales with the outermost one.
    const Canvas* root = this;
    // The walk goes on past the nearest canvas, so root ends as the outermost one and the call
    // below recurses only once.
    for (const GameObject* o = GetGameObject().Parent(); o; o = o->Parent())
        if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
    if (root != this) return root->EffectiveScaleFactor();
    if (ScaleMode == eCanvasScaleMode::ScaleWithScreenSize) {
        const Vector2 screen = ScreenSize();
        if (ReferenceResolution.x <= 0 || ReferenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
            return 1;
        // Blending the logarithms keeps the result symmetric: twice as wide and half as high at
        // 0.5 gives 1, not 1.25.
        const float lw = std::log2(screen.x / ReferenceResolution.x);
        const float lh = std::log2(screen.y / ReferenceResolution.y);
        switch (ScreenMatchMode) {
            // A 1600x600 screen against 800x600 has ratios 2 and 1: Expand gives 1, Shrink gives
            // 2.
            case eScreenMatchMode::Expand: return std::exp2(std::min(lw, lh));
            case eScreenMatchMode::Shrink: return std::exp2(std::max(lw, lh));
            case eScreenMatchMode::MatchWidthOrHeight: break;
        }
        const float m = std::clamp(MatchWidthOrHeight, 0.f, 1.f);
        // With the same ratios lw is 1 and lh is 0, so 0.5 gives 2^0.5, about 1.41.
        return std::exp2(lw + (lh - lw) * m);
    }
    if (ScaleMode == eCanvasScaleMode::ConstantPhysicalSize) {
        const Screen* s = GetEngine().FindSystem<Screen>();
        const float dpi = s && s->Dpi > 0 ? s->Dpi : Screen().Dpi;
        const float scale = dpi / 160.f * PhysicalUnitScale;
        // Zero or less becomes 1 because Size divides by this result.
        return scale > 0 ? scale : 1;
    }
    return ScaleFactor > 0 ? ScaleFactor : 1;
}

Vector2 Canvas::Size() const {
    if (IsRoot()) return ScreenSize() / EffectiveScaleFactor();
    if (const RectTransform* r = GetGameObject().GetComponent<RectTransform>()) return r->LocalRect().Size();
    return ScreenSize() / EffectiveScaleFactor();
}

int Canvas::EffectiveSortingOrder() const {
    if (IsRoot() || OverrideSorting) return SortingOrder;
    // Asks the nearest canvas above, which may inherit in turn; the chain ends at an override or
    // the root.
    for (const GameObject* o = GetGameObject().Parent(); o; o = o->Parent())
        if (const Canvas* c = o->GetComponent<Canvas>()) return c->EffectiveSortingOrder();
    return SortingOrder;
}

} // namespace th
