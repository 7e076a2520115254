#pragma once
// A screen-space canvas: the root of a UI tree drawn over the 3D scene. Its rectangle is the whole
// screen in canvas units; the scale factor turns canvas units into pixels. A disabled canvas (or
// one on an inactive object) draws nothing and takes no pointer. A canvas under another one only
// groups: it hides its subtree when disabled and, with OverrideSorting, sorts it by its own order.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace th {

template <class T> class Reflector;

enum class eCanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };
enum class eCanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
/// ScaleWithScreenSize: how the reference resolution meets a screen of another shape.
/// MatchWidthOrHeight blends the two by MatchWidthOrHeight; Expand scales so the reference fits
/// inside the screen (the canvas grows on the other axis, nothing authored is lost); Shrink so
/// the screen fits inside the reference.
enum class eScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class Canvas : public Component {
public:
    /// Both modes draw over the scene; the camera mode is kept for code that looks canvases up by it.
    eCanvasRenderMode RenderMode = eCanvasRenderMode::ScreenSpaceOverlay;
    /// Higher draws later (on top) and takes the pointer first.
    int SortingOrder = 0;
    /// Only for a canvas under another: sort this subtree by its own SortingOrder.
    bool OverrideSorting = false;
    eCanvasScaleMode ScaleMode = eCanvasScaleMode::ConstantPixelSize;
    /// Pixels per canvas unit in ConstantPixelSize mode.
    float ScaleFactor = 1;
    /// ConstantPhysicalSize: a canvas unit is this many units of 1/160 inch (a density-independent
    /// pixel at 1), so an element has the same size under the thumb at any density.
    float PhysicalUnitScale = 1;
    /// ScaleWithScreenSize: the resolution the layout was authored for, pixels.
    Vector2 ReferenceResolution{800, 600};
    /// ScaleWithScreenSize: 0 follows the width, 1 the height, between blends (logarithmically).
    float MatchWidthOrHeight = 0;
    eScreenMatchMode ScreenMatchMode = eScreenMatchMode::MatchWidthOrHeight;

    static void Reflect(Reflector<Canvas>& r);

    /// The scale in effect for this screen: pixels per canvas unit.
    float EffectiveScaleFactor() const;
    /// The canvas's size in its own units (screen pixels / scale).
    Vector2 Size() const;
    /// The sorting order its elements draw with (a nested canvas without override inherits).
    int EffectiveSortingOrder() const;
    bool IsRoot() const;
    /// Screen size in pixels from the engine's Screen system (defaults without one).
    Vector2 ScreenSize() const;
};

} // namespace th
