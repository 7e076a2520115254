/*
 * Turns an image's rectangle and fill settings into a triangle list. BuildGeometry picks the
 * visible part, and each corner goes through one Mapper, which derives its texture coordinate from
 * its position. A partial fill therefore crops the picture and does not squeeze it.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace th {

namespace {

struct Mapper {
    UiRect R;
    Vector4 Uv;
    Color Tint;
    OverlayVertex operator()(Vector2 i_P) const {
        // Positions are taken relative to the full rectangle. With X 100, Width 200 and a UvRect
        // of x 0.5, width 0.5, a point at 150 gives t 0.25 and u 0.625. A zero extent maps to 0 to
        // avoid the division.
        const Vector2 t{R.Width != 0 ? (i_P.x - R.X) / R.Width : 0,
                        R.Height != 0 ? (i_P.y - R.Y) / R.Height : 0};
        return {i_P, {Uv.x + t.x * Uv.z, Uv.y + t.y * Uv.w}, Tint};
    }
};

void Quad(const Mapper& m, Vector2 i_Min, Vector2 i_Max, std::vector<OverlayVertex>& o) {
    const Vector2 a = i_Min, b{i_Max.x, i_Min.y}, c = i_Max, d{i_Min.x, i_Max.y};
    for (Vector2 p : {a, b, c, a, c, d}) o.push_back(m(p));
}

// Where a ray from the centre at angle i_A leaves the rectangle.
Vector2 OnBoundary(const UiRect& r, float i_A) {
    const Vector2 c = r.Center();
    const Vector2 d{std::cos(i_A), std::sin(i_A)};
    const float hw = r.Width * 0.5f, hh = r.Height * 0.5f;
    // A nearly axis-parallel ray never meets the sides it runs along, so that distance becomes
    // huge and the other axis decides. Sine and cosine are never both near zero.
    const float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

} // namespace

void Image::BuildGeometry(const UiRect& i_Rect, Color i_Tint, std::vector<OverlayVertex>& o_Vertices) const {
    const Mapper m{i_Rect, UvRect, i_Tint};
    const float fill = std::clamp(FillAmount, 0.f, 1.f);
    const Vector2 lo = i_Rect.Min(), hi = i_Rect.Max();
    switch (FillMethod) {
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
            const float start = starts[std::clamp(FillOrigin, 0, 3)];
            const float dir = FillClockwise ? -1.f : 1.f;
            const float sweep = fill * 2 * k_Pi;
            const float ca = std::atan2(i_Rect.Height, i_Rect.Width);
            // Corner angles counter-clockwise from the upper right. A 200 by 100 rectangle has
            // them near 27, 153, 207 and 333 degrees.
            const float corners[4] = {ca, k_Pi - ca, k_Pi + ca, 2 * k_Pi - ca};
            std::vector<float> steps{0.f};
            for (float c : corners) {
                // Angle from the start to the corner along the sweep, wrapped to be non-negative
                // because fmod keeps the sign. In a square swept clockwise from the bottom, the
                // lower-left corner gives -315, hence 45 degrees; a quarter fill then has steps 0,
                // 45, 90 and two triangles.
                float rel = std::fmod(dir * (c - start), 2 * k_Pi);
                if (rel < 0) rel += 2 * k_Pi;
                if (rel > 0 && rel < sweep) steps.push_back(rel);
            }
            std::sort(steps.begin(), steps.end());
            // Every kept corner lies below sweep, so appending it after the sort keeps the order.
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
