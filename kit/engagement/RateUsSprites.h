#pragma once
// The rate-us popup's pictures, drawn in code (data files carry no images): a five-pointed star,
// a rounded panel and a burst of rays, each antialiased, in one colour on a clear background.
#include <memory>

#include "platform/core/Math.h"
#include "platform/render/OverlayDrawList.h"

namespace VelmoraSDKSlim {

class RateUsSprites {
public:
    static std::shared_ptr<const th::Image2D> Star(th::Color i_Colour, int i_Size = 96);
    static std::shared_ptr<const th::Image2D> RoundedRect(th::Color i_Colour, int i_Width = 64,
                                                          int i_Height = 64, int i_Radius = 16);
    static std::shared_ptr<const th::Image2D> Rays(th::Color i_Colour, int i_Size = 256, int i_Rays = 12);
};

} // namespace VelmoraSDKSlim
