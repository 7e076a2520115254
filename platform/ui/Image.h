#pragma once
// A UI image: a tinted sprite (or a plain colour without one) filling its rectangle, optionally cut
// by a fill amount to act as a progress bar or a radial timer.
#include <memory>
#include <vector>

#include "platform/render/OverlayDrawList.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ShapeSprites.h"
#include "platform/ui/UiRect.h"

namespace th {

template <class T> class Reflector;

enum class eFillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };
/// Simple stretches the whole sprite over the rectangle. Sliced keeps the sprite's border (its
/// corners and edges) at its own size and stretches only the middle, so rounded ends keep their
/// shape at any width (nine-slicing).
enum class eImageType { Simple = 0, Sliced = 1 };

/// Where the fill starts. Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: the edge
/// midpoint the sweep starts from.
namespace FillOrigin {
inline constexpr int k_Left = 0, k_Right = 1;
inline constexpr int k_Bottom = 0, k_Top = 1;
inline constexpr int k_RadialBottom = 0, k_RadialRight = 1, k_RadialTop = 2, k_RadialLeft = 3;
} // namespace FillOrigin

class Image : public Graphic {
public:
    /// The picture drawn; nullptr draws the plain colour. Shared with whoever made it.
    std::shared_ptr<const Image2D> Sprite;
    /// A built-in shape drawn when no Sprite is set (a round joystick, a rounded button).
    eImageShape Shape = eImageShape::None;
    /// Part of the sprite shown: x, y, width, height in UV units.
    Vector4 UvRect{0, 0, 1, 1};
    eImageType Type = eImageType::Simple;
    /// Sliced: the border in sprite pixels (left, bottom, right, top); all 0 takes a built-in
    /// shape's own (ShapeSpriteBorder).
    Vector4 Border{0, 0, 0, 0};
    /// Sliced: canvas units one border pixel of the sprite takes. A border wider than half the
    /// rectangle shrinks to fit, so a short bar gets fully round ends.
    float SliceScale = 1;
    eFillMethod FillMethod = eFillMethod::None;
    int FillOrigin = 0;
    /// Share shown, read clamped into [0, 1].
    float FillAmount = 1;
    /// Radial only: the sweep direction seen on screen.
    bool FillClockwise = true;

    static void Reflect(Reflector<Image>& r);

    /// The picture drawn: Sprite, else the shape's sprite, else nullptr (the plain colour).
    std::shared_ptr<const Image2D> DrawnSprite() const { return Sprite ? Sprite : ShapeSprite(Shape); }

    /// Triangles (three vertices each) of the visible part for a rectangle in screen pixels;
    /// i_PixelsPerUnit is the canvas's scale (screen pixels per canvas unit), for a sliced border.
    /// A sliced image fills by shortening the sliced rectangle, so a bar's fill keeps its ends.
    void BuildGeometry(const UiRect& i_Rect, Color i_Tint, std::vector<OverlayVertex>& o_Vertices,
                       float i_PixelsPerUnit = 1) const;
    /// The border in effect for slicing, sprite pixels (left, bottom, right, top).
    Vector4 SliceBorder() const;
};

} // namespace th
