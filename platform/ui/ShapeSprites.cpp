/*
 * Draws white sprites whose alpha comes from the signed distance to the shape's edge. ShapeSprite
 * builds the set on its first call and then hands out the same shared images. ShapeSpriteBorder
 * derives the slice border from the same corner share, so a change of radius moves both together.
 */
#include "platform/ui/ShapeSprites.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace th {

namespace {

// The rounded rectangle's corner radius, as a share of the sprite's side.
constexpr float k_CornerShare = 0.22f;

// Coverage of a pixel by a shape given as a signed distance (negative inside), in pixels: a
// one-pixel ramp gives the edge its softness.
std::uint8_t Coverage(float i_Distance) {
    // Distance 0 gives 127.5 + 0.5 = 128, half coverage; -0.5 and below gives 255, 0.5 and above
    // gives 0.
    return std::uint8_t(std::clamp(0.5f - i_Distance, 0.f, 1.f) * 255.f + 0.5f);
}

std::shared_ptr<const Image2D> Make(eImageShape i_Shape) {
    constexpr int n = k_ShapeSpriteSize;
    auto img = std::make_shared<Image2D>();
    img->Width = img->Height = n;
    img->Pixels.assign(std::size_t(n) * n * 4, 255);
    // The one-pixel margin keeps the soft edge inside the sprite: for side 128, c is 64 and outer
    // is 63.
    const float c = n * 0.5f, outer = n * 0.5f - 1.f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float px = float(x) + 0.5f - c, py = float(y) + 0.5f - c;
            float d = 0;
            switch (i_Shape) {
                case eImageShape::Circle: d = std::hypot(px, py) - outer; break;
                case eImageShape::Ring:
                    // A band around 0.86 of the outer radius, 0.14 to each side, so it runs from
                    // 0.72 to 1.
                    d = std::abs(std::hypot(px, py) - outer * 0.86f) - outer * 0.14f;
                    break;
                case eImageShape::RoundedRect: {
                    const float r = n * k_CornerShare;
                    const float qx = std::abs(px) - (outer - r), qy = std::abs(py) - (outer - r);
                    // Past both straight parts the first term measures to the corner's arc;
                    // elsewhere the larger of qx and qy measures to the nearest side.
                    d = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) -
                        r;
                    break;
                }
                case eImageShape::None:
                case eImageShape::Pill: break;
            }
            img->Pixels[(std::size_t(y) * n + x) * 4 + 3] = Coverage(d);
        }
    return img;
}

} // namespace

std::shared_ptr<const Image2D> ShapeSprite(eImageShape i_Shape) {
    static const std::array<std::shared_ptr<const Image2D>, 5> s_Sprites = [] {
        const auto circle = Make(eImageShape::Circle);
        return std::array<std::shared_ptr<const Image2D>, 5>{nullptr, circle, Make(eImageShape::Ring),
                                                             Make(eImageShape::RoundedRect), circle};
    }();
    const auto i = std::size_t(i_Shape);
    // The array order must match the enum's values. A negative value wraps to a huge index and
    // also gives nullptr.
    return i < s_Sprites.size() ? s_Sprites[i] : nullptr;
}

Vector4 ShapeSpriteBorder(eImageShape i_Shape) {
    constexpr float n = k_ShapeSpriteSize;
    switch (i_Shape) {
        case eImageShape::RoundedRect: {
            // The corner's arc and its soft edge, to the next whole pixel.
            const float b = std::ceil(n * k_CornerShare + 1.f);
            // 128 * 0.22 + 1 = 29.16, so 30 pixels.
            return {b, b, b, b};
        }
        case eImageShape::Circle:
        case eImageShape::Ring:
        case eImageShape::Pill: return {n / 2, n / 2, n / 2, n / 2};
        case eImageShape::None: break;
    }
    return {0, 0, 0, 0};
}

} // namespace th
