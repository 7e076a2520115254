#include "kit/engagement/RateUsSprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace VelmoraSDKSlim {

namespace {
constexpr float k_Pi = 3.14159265358979f;
constexpr int k_Samples = 4; // per axis, for the edge coverage

// Coverage of each pixel by i_Inside, sampled k_Samples² times, times the colour.
std::shared_ptr<const th::Image2D> Paint(int i_W, int i_H, th::Color i_Colour,
                                         const std::function<bool(float, float)>& i_Inside) {
    auto image = std::make_shared<th::Image2D>();
    image->Width = i_W;
    image->Height = i_H;
    image->Pixels.resize(static_cast<std::size_t>(i_W) * i_H * 4);
    for (int y = 0; y < i_H; ++y)
        for (int x = 0; x < i_W; ++x) {
            int hits = 0;
            for (int sy = 0; sy < k_Samples; ++sy)
                for (int sx = 0; sx < k_Samples; ++sx)
                    hits += i_Inside(x + (sx + 0.5f) / k_Samples, y + (sy + 0.5f) / k_Samples) ? 1 : 0;
            const float cover = static_cast<float>(hits) / (k_Samples * k_Samples);
            std::uint8_t* p = &image->Pixels[(static_cast<std::size_t>(y) * i_W + x) * 4];
            p[0] = static_cast<std::uint8_t>(std::lround(i_Colour.r * 255));
            p[1] = static_cast<std::uint8_t>(std::lround(i_Colour.g * 255));
            p[2] = static_cast<std::uint8_t>(std::lround(i_Colour.b * 255));
            p[3] = static_cast<std::uint8_t>(std::lround(i_Colour.a * cover * 255));
        }
    return image;
}
} // namespace

std::shared_ptr<const th::Image2D> RateUsSprites::Star(th::Color i_Colour, int i_Size) {
    // Ten corners, alternating outer and inner radius, the first pointing up.
    const float c = i_Size / 2.f, outer = i_Size * 0.48f, inner = outer * 0.42f;
    std::array<th::Vector2, 10> corners;
    for (int i = 0; i < 10; ++i) {
        const float a = k_Pi / 2 + i * k_Pi / 5;
        const float r = i % 2 == 0 ? outer : inner;
        corners[i] = {c + r * std::cos(a), c + r * std::sin(a)};
    }
    return Paint(i_Size, i_Size, i_Colour, [corners](float x, float y) {
        bool inside = false; // even-odd crossing test
        for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const th::Vector2 a = corners[i], b = corners[j];
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside;
    });
}

std::shared_ptr<const th::Image2D> RateUsSprites::RoundedRect(th::Color i_Colour, int i_Width, int i_Height,
                                                              int i_Radius) {
    const float w = static_cast<float>(i_Width), h = static_cast<float>(i_Height);
    const float r = static_cast<float>(std::min({i_Radius, i_Width / 2, i_Height / 2}));
    return Paint(i_Width, i_Height, i_Colour, [=](float x, float y) {
        const float dx = std::max({r - x, 0.f, x - (w - r)});
        const float dy = std::max({r - y, 0.f, y - (h - r)});
        return dx * dx + dy * dy <= r * r;
    });
}

std::shared_ptr<const th::Image2D> RateUsSprites::Rays(th::Color i_Colour, int i_Size, int i_Rays) {
    const float c = i_Size / 2.f;
    const float wedge = 2 * k_Pi / std::max(1, i_Rays);
    return Paint(i_Size, i_Size, i_Colour, [=](float x, float y) {
        const float dx = x - c, dy = y - c;
        if (dx * dx + dy * dy > c * c) return false;
        const float a = std::atan2(dy, dx) + k_Pi;
        return std::fmod(a, wedge) < wedge / 2;
    });
}

} // namespace VelmoraSDKSlim
