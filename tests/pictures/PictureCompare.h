#pragma once
// Compares a rendered frame with its reference picture the way a player would notice a change:
// colours in CIELAB after a small blur, so llvmpipe's sub-pixel noise and a one-pixel edge shift
// pass while a moved prop, a lost shadow or a wrong colour fail.
#include <cstdint>
#include <string>
#include <vector>

namespace th::test {

/// RGBA8, top row first.
struct RgbaPicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;
};

/// Reads a PNG; on failure an empty picture and i_Error says why.
RgbaPicture LoadPicture(const std::string& i_Path, std::string& o_Error);
bool SavePicture(const RgbaPicture& i_Picture, const std::string& i_Path);

struct PictureDifference {
    bool SizeDiffers = false;
    double MeanDeltaE = 0;     ///< over every pixel
    double ShareChanged = 0;   ///< of pixels whose difference a player sees at a glance
    int MostChangedInTile = 0; ///< such pixels in the worst small square
    std::vector<float> DeltaE; ///< per pixel, top row first (empty when the sizes differ)

    /// Within tolerance: what a player would call the same picture.
    bool Same() const;
    std::string Describe() const;
};

PictureDifference ComparePictures(const RgbaPicture& i_Reference, const RgbaPicture& i_Actual);

/// Reference, actual and a difference panel (the reference dimmed to grey, changed pixels in red,
/// faint ones in yellow) side by side, for a failing test to leave behind.
RgbaPicture DifferencePicture(const RgbaPicture& i_Reference, const RgbaPicture& i_Actual,
                              const PictureDifference& i_Difference);

} // namespace th::test
