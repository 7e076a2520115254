/*
 * Turns an image's rectangle, border and fill settings into a list of coloured, textured
 * triangles. BuildGeometry tries the nine-part path first and otherwise chooses by fill method;
 * both paths append to the caller's vector and leave what is already in it. Plain and radial fills
 * get their UVs from position through Mapper, so a partial fill crops the picture, while the
 * nine-part path shortens the rectangle first and keeps its borders.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace th {

namespace {

// Uv holds the origin in x and y and the size in z and w. A point a quarter of the way across with
// Uv.x 0.5 and Uv.z 0.5 gets u = 0.5 + 0.25 x 0.5 = 0.625. A zero-sized axis maps to the origin
// instead of dividing by zero.
struct Mapper {
    UiRect R;
    Vector4 Uv;
    Color Tint;
    OverlayVertex operator()(Vector2 i_P) const {
        const Vector2 t{R.Width != 0 ? (i_P.x - R.X) / R.Width : 0,
                        R.Height != 0 ? (i_P.y - R.Y) / R.Height : 0};
        return {i_P, {Uv.x + t.x * Uv.z, Uv.y + t.y * Uv.w}, Tint};
    }
};

void Quad(const Mapper& m, Vector2 i_Min, Vector2 i_Max, std::vector<OverlayVertex>& o) {
    const Vector2 a = i_Min, b{i_Max.x, i_Min.y}, c = i_Max, d{i_Min.x, i_Max.y};
    // Two triangles sharing the diagonal a-c, counter-clockwise with y up.
    for (Vector2 p : {a, b, c, a, c, d}) o.push_back(m(p));
}

// Nine quads: the border's corners at their own size, its edges stretched one way, the middle
// both. i_Edge: the border on screen, pixels; i_UvEdge: the same in UV units.
void Sliced(Vector2 i_Lo, Vector2 i_Hi, Vector4 i_Edge, Vector4 i_Uv, Vector4 i_UvEdge, Color i_Tint,
            std::vector<OverlayVertex>& o) {
    // A border wider than the rectangle shrinks on that axis, keeping its proportions.
    const Vector2 size = i_Hi - i_Lo;
    // Borders of 30 and 30 in a width of 40 give 2/3: each side becomes 20 and the middle column
    // vanishes. In an edge vector x is left, y bottom, z right and w top.
    const float fx =
        i_Edge.x + i_Edge.z > size.x && i_Edge.x + i_Edge.z > 0 ? size.x / (i_Edge.x + i_Edge.z) : 1;
    const float fy =
        i_Edge.y + i_Edge.w > size.y && i_Edge.y + i_Edge.w > 0 ? size.y / (i_Edge.y + i_Edge.w) : 1;
    const float f = std::min(fx, fy); // the same on both axes: a round corner stays round
    const float xs[4] = {i_Lo.x, i_Lo.x + i_Edge.x * f, i_Hi.x - i_Edge.z * f, i_Hi.x};
    const float ys[4] = {i_Lo.y, i_Lo.y + i_Edge.y * f, i_Hi.y - i_Edge.w * f, i_Hi.y};
    // The UV cuts are not multiplied by f, so a shrunken corner still shows its whole piece of the
    // texture.
    const float us[4] = {i_Uv.x, i_Uv.x + i_UvEdge.x, i_Uv.x + i_Uv.z - i_UvEdge.z, i_Uv.x + i_Uv.z};
    const float vs[4] = {i_Uv.y, i_Uv.y + i_UvEdge.y, i_Uv.y + i_Uv.w - i_UvEdge.w, i_Uv.y + i_Uv.w};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Drops cells with no area, such as the columns and rows of a zero border.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            const OverlayVertex a{{xs[i], ys[j]}, {us[i], vs[j]}, i_Tint};
            const OverlayVertex b{{xs[i + 1], ys[j]}, {us[i + 1], vs[j]}, i_Tint};
            const OverlayVertex c{{xs[i + 1], ys[j + 1]}, {us[i + 1], vs[j + 1]}, i_Tint};
            const OverlayVertex d{{xs[i], ys[j + 1]}, {us[i], vs[j + 1]}, i_Tint};
            for (const OverlayVertex& v : {a, b, c, a, c, d}) o.push_back(v);
        }
}

// Where a ray from the centre at angle i_A leaves the rectangle.
Vector2 OnBoundary(const UiRect& r, float i_A) {
    const Vector2 c = r.Center();
    const Vector2 d{std::cos(i_A), std::sin(i_A)};
    const float hw = r.Width * 0.5f, hh = r.Height * 0.5f;
    // A ray nearly parallel to a pair of sides never meets them, so a huge distance stands in and
    // the other axis wins the min. In a 200x100 rectangle at 45 degrees tx is about 141 and ty
    // about 71, so the ray leaves through the top.
    const float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

} // namespace

Vector4 Image::SliceBorder() const {
    // A border set on the image wins; the shape's own border applies only when no Sprite is set.
    if (Border != Vector4(0)) return Border;
    return Sprite ? Vector4(0) : ShapeSpriteBorder(Shape);
}

void Image::BuildGeometry(const UiRect& i_Rect, Color i_Tint, std::vector<OverlayVertex>& o_Vertices,
                          float i_PixelsPerUnit) const {
    const Mapper m{i_Rect, UvRect, i_Tint};
    const float fill = std::clamp(FillAmount, 0.f, 1.f);
    const Vector2 lo = i_Rect.Min(), hi = i_Rect.Max();
    const auto sprite = DrawnSprite();
    // A radial fill skips this path, so a Sliced image filled that way is stretched whole, without
    // its border.
    if (Type == eImageType::Sliced && sprite && sprite->Width > 0 && sprite->Height > 0 &&
        FillMethod != eFillMethod::Radial360) {
        const Vector4 border = SliceBorder();
        const Vector4 edge = border * (SliceScale * i_PixelsPerUnit);
        // The border as a share of the sprite, within UvRect: 16 pixels of a 64-pixel sprite is
        // 0.25 of the UV width. SliceScale is left out because it changes the size on screen, not
        // the part of the texture used.
        const Vector4 uvEdge{
            border.x / float(sprite->Width) * UvRect.z, border.y / float(sprite->Height) * UvRect.w,
            border.z / float(sprite->Width) * UvRect.z, border.w / float(sprite->Height) * UvRect.w};
        Vector2 a = lo, b = hi;
        // The fill moves one side before slicing, so a bar 200 wide at 0.25 is drawn 50 wide with
        // both end borders. Any origin other than k_Right grows from the left.
        if (FillMethod == eFillMethod::Horizontal) {
            if (fill <= 0) return;
            const float w = i_Rect.Width * fill;
            (FillOrigin == FillOrigin::k_Right ? a.x : b.x) =
                FillOrigin == FillOrigin::k_Right ? hi.x - w : lo.x + w;
        } else if (FillMethod == eFillMethod::Vertical) {
            if (fill <= 0) return;
            const float h = i_Rect.Height * fill;
            (FillOrigin == FillOrigin::k_Top ? a.y : b.y) =
                FillOrigin == FillOrigin::k_Top ? hi.y - h : lo.y + h;
        }
        Sliced(a, b, edge, UvRect, uvEdge, i_Tint, o_Vertices);
        return;
    }
    switch (FillMethod) {
        // FillAmount has no effect without a fill method.
        case eFillMethod::None: Quad(m, lo, hi, o_Vertices); return;
        case eFillMethod::Horizontal: {
            if (fill <= 0) return;
            const float w = i_Rect.Width * fill;
            if (FillOrigin == FillOrigin::k_Right)
                Quad(m, {hi.x - w, lo.y}, hi, o_Vertices);
            else
                Quad(m, lo, {lo.x + w, hi.y}, o_Vertices);
            return;
        }
        case eFillMethod::Vertical: {
            if (fill <= 0) return;
            const float h = i_Rect.Height * fill;
            if (FillOrigin == FillOrigin::k_Top)
                Quad(m, {lo.x, hi.y - h}, hi, o_Vertices);
            else
                Quad(m, lo, {hi.x, lo.y + h}, o_Vertices);
            return;
        }
        case eFillMethod::Radial360: {
            if (fill <= 0 || i_Rect.Width <= 0 || i_Rect.Height <= 0) return;
            constexpr float k_Pi = std::numbers::pi_v<float>;
            // Sweep from the midpoint of the origin edge; a fan from the centre, with a vertex at every
            // corner passed so each triangle's outer side lies on one edge.
            const float starts[4] = {-k_Pi / 2, 0, k_Pi / 2, k_Pi};
            // The origins run bottom, right, top, left; the clamp keeps an origin outside 0 to 3
            // from reading past the table.
            const float start = starts[std::clamp(FillOrigin, 0, 3)];
            // Angles grow counter-clockwise, so a clockwise sweep runs negative, and its triangles
            // wind the opposite way to those of Quad.
            const float dir = FillClockwise ? -1.f : 1.f;
            const float sweep = fill * 2 * k_Pi;
            // The angle from the centre to the top right corner; the other three follow by
            // symmetry, counter-clockwise.
            const float ca = std::atan2(i_Rect.Height, i_Rect.Width);
            const float corners[4] = {ca, k_Pi - ca, k_Pi + ca, 2 * k_Pi - ca};
            std::vector<float> steps{0.f};
            for (float c : corners) {
                float rel = std::fmod(dir * (c - start), 2 * k_Pi);
                // fmod keeps the sign of its first argument, so negative results are brought into
                // one turn. On a square swept clockwise from the bottom, the bottom right corner
                // comes out at 7/4 pi, the last one reached.
                if (rel < 0) rel += 2 * k_Pi;
                // A corner exactly at the start or end of the sweep is left out, since it would
                // only add an empty triangle.
                if (rel > 0 && rel < sweep) steps.push_back(rel);
            }
            std::sort(steps.begin(), steps.end());
            // Every kept step is below sweep, so the list stays sorted. A square half filled from
            // the bottom has steps 0, pi/4, 3/4 pi and pi, which makes three triangles.
            steps.push_back(sweep);
            const Vector2 centre = i_Rect.Center();
            for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
                const Vector2 a = OnBoundary(i_Rect, start + dir * steps[i]);
                const Vector2 b = OnBoundary(i_Rect, start + dir * steps[i + 1]);
                o_Vertices.push_back(m(centre));
                o_Vertices.push_back(m(a));
                o_Vertices.push_back(m(b));
            }
            return;
        }
    }
}

} // namespace th
