#include "platform/sdk/ads/BannerSize.h"

#include <cmath>

namespace th::BannerSize {

int HeightUnits(int i_ScreenHeightPixels, float i_Dpi) {
    const float scale = i_Dpi / 160.f;
    const float h = static_cast<float>(i_ScreenHeightPixels);
    // Written as "at most" so that a density that is not a number falls through to 90.
    if (h <= 400.f * scale) return 32;
    if (h <= 720.f * scale) return 50;
    return 90;
}

float PixelsPerUnit(float i_Dpi) {
    const float scale = i_Dpi / 160.f;
    return std::isfinite(scale) && scale > 0 ? scale : 1.f;
}

int HeightPixels(int i_ScreenHeightPixels, float i_Dpi) {
    const int units = HeightUnits(i_ScreenHeightPixels, i_Dpi);
    return static_cast<int>(std::nearbyint(static_cast<double>(PixelsPerUnit(i_Dpi)) * units));
}

} // namespace th::BannerSize
