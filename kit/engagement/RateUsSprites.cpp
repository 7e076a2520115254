#include "kit/engagement/RateUsSprites.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace VelmoraSDKSlim {

namespace {
constexpr float k_Pi = 3.14159265358979f;

// Each pixel's colour is the colour with its alpha scaled by i_Coverage(centre x, centre y) in [0, 1].
template <class F>
std::shared_ptr<const th::Image2D> Paint(int i_W, int i_H, th::Color i_Colour, F&& i_Coverage) {
    auto image = std::make_shared<th::Image2D>();
    image->Width = i_W;
    image->Height = i_H;
    image->Pixels.resize(static_cast<std::size_t>(i_W) * i_H * 4);
    const std::uint8_t rgb[3] = {static_cast<std::uint8_t>(std::lround(i_Colour.r * 255)),
                                 static_cast<std::uint8_t>(std::lround(i_Colour.g * 255)),
                                 static_cast<std::uint8_t>(std::lround(i_Colour.b * 255))};
    for (int y = 0; y < i_H; ++y)
        for (int x = 0; x < i_W; ++x) {
            const float cover = std::clamp(i_Coverage(x + 0.5f, y + 0.5f), 0.f, 1.f);
            std::uint8_t* p = &image->Pixels[(static_cast<std::size_t>(y) * i_W + x) * 4];
            p[0] = rgb[0];
            p[1] = rgb[1];
            p[2] = rgb[2];
            p[3] = static_cast<std::uint8_t>(std::lround(i_Colour.a * cover * 255));
        }
    return image;
}

// The share of a pixel inside a shape, from 4 x 4 samples: for edges no distance is known for.
template <class F> float Sampled(float i_X, float i_Y, F&& i_Inside) {
    constexpr int k_Samples = 4;
    int hits = 0;
    for (int sy = 0; sy < k_Samples; ++sy)
        for (int sx = 0; sx < k_Samples; ++sx)
            hits +=
                i_Inside(i_X - 0.5f + (sx + 0.5f) / k_Samples, i_Y - 0.5f + (sy + 0.5f) / k_Samples) ? 1 : 0;
    return static_cast<float>(hits) / (k_Samples * k_Samples);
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
    auto inside = [&corners](float x, float y) {
        bool in = false; // even-odd crossing test
        for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const th::Vector2 a = corners[i], b = corners[j];
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    };
    // A pixel whose centre is further than half its diagonal from every side lies wholly on one
    // side: its 16 samples would all agree with the centre, so only pixels along the outline sample.
    auto nearOutline = [&corners](float x, float y) {
        for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const th::Vector2 a = corners[j], ab = corners[i] - corners[j], p{x - a.x, y - a.y};
            const float t = std::clamp((p.x * ab.x + p.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.f, 1.f);
            const float ex = p.x - t * ab.x, ey = p.y - t * ab.y;
            if (ex * ex + ey * ey <= 0.5f + 1e-3f) return true;
        }
        return false;
    };
    return Paint(i_Size, i_Size, i_Colour, [&](float x, float y) {
        if (!nearOutline(x, y)) return inside(x, y) ? 1.f : 0.f;
        return Sampled(x, y, inside);
    });
}

std::shared_ptr<const th::Image2D> RateUsSprites::RoundedRect(th::Color i_Colour, int i_Width, int i_Height,
                                                              int i_Radius) {
    const float w = static_cast<float>(i_Width), h = static_cast<float>(i_Height);
    const float r = static_cast<float>(std::min({i_Radius, i_Width / 2, i_Height / 2}));
    // Coverage from the signed distance to the rounded outline: one pixel of soft edge.
    return Paint(i_Width, i_Height, i_Colour, [=](float x, float y) {
        const float dx = std::max({r - x, 0.f, x - (w - r)});
        const float dy = std::max({r - y, 0.f, y - (h - r)});
        // Inside the rectangle the arcs are drawn around, the nearest side is the distance.
        const float outside =
            dx > 0 || dy > 0 ? std::sqrt(dx * dx + dy * dy) - r : -std::min({x, y, w - x, h - y});
        return 0.5f - outside;
    });
}

std::shared_ptr<const th::Image2D> RateUsSprites::Rays(th::Color i_Colour, int i_Size, int i_Rays) {
    const float c = i_Size / 2.f;
    const float wedge = 2 * k_Pi / std::max(1, i_Rays);
    // Coverage from the distance (in pixels, along the arc) to the nearest wedge side and the rim.
    return Paint(i_Size, i_Size, i_Colour, [=](float x, float y) {
        const float dx = x - c, dy = y - c;
        const float radius = std::sqrt(dx * dx + dy * dy);
        const float a = std::fmod(std::atan2(dy, dx) + k_Pi, wedge);
        const float half = wedge / 2;
        const float inWedge =
            a < half ? std::min(a, half - a) * radius + 0.5f : 0.5f - std::min(a - half, wedge - a) * radius;
        return std::min(inWedge, c - radius + 0.5f);
    });
}

} // namespace VelmoraSDKSlim
