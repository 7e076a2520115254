/*
 * Decides whether two screenshots look alike to a player, and draws where they do not.
 * ComparePictures blurs both into CIELAB, gives each pixel a colour distance that forgives shifts
 * of one pixel, and condenses these into a share, a mean and the fullest tile, which Same holds
 * against the limits below. DifferencePicture must be given the result for the same pair, because
 * it indexes the distances by the size of the reference. Pixels are four bytes each, row by row
 * without padding.
 */
#include "tests/pictures/PictureCompare.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

namespace th::test {

namespace {

// ΔE76 of about 2.3 is the smallest difference people notice side by side; 12 is one seen at a
// glance. The share allows a few thousand pixels of rasterisation noise along edges on a phone
// screen, well below any prop, body or panel.
constexpr float k_GlanceDeltaE = 12.0f;
// Only tints pixels in the difference picture; it has no part in the verdict.
constexpr float k_FaintDeltaE = 2.3f;
// A fraction, not a percentage: on 1080 x 1920 pixels it allows 4147 of them.
constexpr double k_MaxShareChanged = 0.002;
// Catches a slight shift over the whole picture. If every pixel moves by 3, none passes the glance
// limit and the share stays 0, but the mean of 3 is well above this.
constexpr double k_MaxMeanDeltaE = 0.8;
// Noise is thin and spread along edges; a change a player sees is a patch. A square of this side
// with this many pixels changed at a glance is a change, however small the share of the screen.
constexpr int k_Tile = 16;
// Out of 256 pixels in a full tile. A solid 5 x 5 patch within one tile has 25 and is already a
// change.
constexpr int k_MaxChangedInTile = 24;

using Lab = std::array<float, 3>;

// Undoes the sRGB curve for a channel in the range 0 to 1; 0.5 becomes about 0.214. The weights in
// ToLab hold for linear light only.
float Linear(float i_Srgb) {
    return i_Srgb <= 0.04045f ? i_Srgb / 12.92f : std::pow((i_Srgb + 0.055f) / 1.055f, 2.4f);
}

// The straight piece replaces the cube root near zero, where that grows too steeply. At 0 it gives
// 16/116, which makes the lightness of black exactly 0.
float LabF(float i_T) { return i_T > 0.008856f ? std::cbrt(i_T) : 7.787f * i_T + 16.0f / 116.0f; }

Lab ToLab(float i_R, float i_G, float i_B) {
    const float r = Linear(i_R), g = Linear(i_G), b = Linear(i_B);
    // sRGB to XYZ (D65), normalised by the white point.
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    // Needs no division, since the three weights add up to 1, the white point's own value.
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    const float fx = LabF(x), fy = LabF(y), fz = LabF(z);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

// A 3x3 box blur into CIELAB; alpha is ignored (screenshots are opaque).
std::vector<Lab> BlurredLab(const RgbaPicture& i_Picture) {
    const int w = i_Picture.Width, h = i_Picture.Height;
    std::vector<Lab> out(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sum[3] = {0, 0, 0};
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    // Neighbours outside the picture are left out and n counts the rest, so a
                    // corner averages 4 pixels and an edge 6, and the border does not darken.
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                    const std::uint8_t* p = &i_Picture.Pixels[(static_cast<std::size_t>(sy) * w + sx) * 4];
                    for (int c = 0; c < 3; ++c) sum[c] += p[c];
                    ++n;
                }
            out[static_cast<std::size_t>(y) * w + x] =
                ToLab(sum[0] / (255.0f * n), sum[1] / (255.0f * n), sum[2] / (255.0f * n));
        }
    return out;
}

} // namespace

// On failure returns an empty picture and fills o_Error; on success o_Error is left as it was.
RgbaPicture LoadPicture(const std::string& i_Path, std::string& o_Error) {
    RgbaPicture picture;
    int channels = 0;
    // The final 4 makes the loader deliver RGBA whatever the file holds; channels receives the
    // file's own count and is not used.
    unsigned char* pixels = stbi_load(i_Path.c_str(), &picture.Width, &picture.Height, &channels, 4);
    if (!pixels) {
        o_Error = "picture '" + i_Path +
                  "' cannot be read: " + (stbi_failure_reason() ? stbi_failure_reason() : "?");
        return {};
    }
    picture.Pixels.assign(pixels, pixels + static_cast<std::size_t>(picture.Width) * picture.Height * 4);
    stbi_image_free(pixels);
    return picture;
}

bool SavePicture(const RgbaPicture& i_Picture, const std::string& i_Path) {
    return stbi_write_png(i_Path.c_str(), i_Picture.Width, i_Picture.Height, 4, i_Picture.Pixels.data(),
                          i_Picture.Width * 4) != 0;
}

// Every limit has to hold, and each is inclusive: 24 changed pixels in a tile still pass.
bool PictureDifference::Same() const {
    return !SizeDiffers && ShareChanged <= k_MaxShareChanged && MeanDeltaE <= k_MaxMeanDeltaE &&
           MostChangedInTile <= k_MaxChangedInTile;
}

std::string PictureDifference::Describe() const {
    std::ostringstream s;
    if (SizeDiffers) return "the pictures differ in size";
    s.precision(3);
    s << ShareChanged * 100 << " % of the pixels changed at a glance (at most " << k_MaxShareChanged * 100
      << " %), mean colour difference " << MeanDeltaE << " (at most " << k_MaxMeanDeltaE << "), "
      << MostChangedInTile << " changed pixels in one " << k_Tile << " px square (at most "
      << k_MaxChangedInTile << ")";
    return s.str();
}

// Returns early for unequal sizes, with DeltaE left empty. An empty reference goes the same way
// even against an empty picture, so two failed loads never count as the same, and the divisions by
// the pixel count below cannot meet zero.
PictureDifference ComparePictures(const RgbaPicture& i_Reference, const RgbaPicture& i_Actual) {
    PictureDifference d;
    if (i_Reference.Width != i_Actual.Width || i_Reference.Height != i_Actual.Height ||
        i_Reference.Pixels.empty()) {
        d.SizeDiffers = true;
        return d;
    }
    const std::vector<Lab> a = BlurredLab(i_Reference), b = BlurredLab(i_Actual);
    const int w = i_Reference.Width, h = i_Reference.Height;
    auto delta = [](const Lab& i_A, const Lab& i_B) {
        const float dl = i_A[0] - i_B[0], da = i_A[1] - i_B[1], db = i_A[2] - i_B[2];
        return std::sqrt(dl * dl + da * da + db * db);
    };
    // The nearest colour within a pixel either way, looked for from both pictures: an edge that
    // moved by a pixel (a rounding in the camera, anti-aliasing) is not a change.
    auto nearest = [&](const std::vector<Lab>& i_From, const std::vector<Lab>& i_In, int i_X, int i_Y) {
        float best = 1e9f;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = std::clamp(i_X + dx, 0, w - 1), y = std::clamp(i_Y + dy, 0, h - 1);
                best = std::min(best, delta(i_From[static_cast<std::size_t>(i_Y) * w + i_X],
                                            i_In[static_cast<std::size_t>(y) * w + x]));
            }
        return best;
    };
    d.DeltaE.resize(a.size());
    double sum = 0;
    std::size_t changed = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // One direction is not enough. If a thin line is gone from the actual picture, each of
            // its background pixels still finds background in the reference, a distance of 0; only
            // the look from the reference's line finds no match. For an added line it is the other
            // way round.
            const float e = std::max(nearest(a, b, x, y), nearest(b, a, x, y));
            d.DeltaE[static_cast<std::size_t>(y) * w + x] = e;
            sum += e;
            if (e > k_GlanceDeltaE) ++changed;
        }
    // The tiles lie on a fixed grid from the top left and are cut off at the far edges: a height
    // of 40 gives rows of 16, 16 and 8.
    for (int ty = 0; ty < h; ty += k_Tile)
        for (int tx = 0; tx < w; tx += k_Tile) {
            int n = 0;
            for (int y = ty; y < std::min(ty + k_Tile, h); ++y)
                for (int x = tx; x < std::min(tx + k_Tile, w); ++x)
                    n += d.DeltaE[static_cast<std::size_t>(y) * w + x] > k_GlanceDeltaE;
            d.MostChangedInTile = std::max(d.MostChangedInTile, n);
        }
    d.MeanDeltaE = sum / static_cast<double>(a.size());
    d.ShareChanged = static_cast<double>(changed) / static_cast<double>(a.size());
    return d;
}

// Lays reference, actual and marked difference side by side. It also takes pictures of unequal
// size, each panel being as large as the larger one.
RgbaPicture DifferencePicture(const RgbaPicture& i_Reference, const RgbaPicture& i_Actual,
                              const PictureDifference& i_Difference) {
    const int w = std::max(i_Reference.Width, i_Actual.Width);
    const int h = std::max(i_Reference.Height, i_Actual.Height);
    constexpr int k_Gap = 8;
    RgbaPicture out;
    out.Width = w * 3 + k_Gap * 2;
    out.Height = h;
    // White and opaque from the start, so the gaps and whatever a smaller picture leaves uncovered
    // stay white.
    out.Pixels.assign(static_cast<std::size_t>(out.Width) * h * 4, 255);
    auto put = [&](int i_X, int i_Y, const std::uint8_t* i_Rgb) {
        std::uint8_t* p = &out.Pixels[(static_cast<std::size_t>(i_Y) * out.Width + i_X) * 4];
        p[0] = i_Rgb[0], p[1] = i_Rgb[1], p[2] = i_Rgb[2], p[3] = 255;
    };
    auto panel = [&](const RgbaPicture& i_P, int i_Left) {
        for (int y = 0; y < i_P.Height; ++y)
            for (int x = 0; x < i_P.Width; ++x)
                put(i_Left + x, y, &i_P.Pixels[(static_cast<std::size_t>(y) * i_P.Width + x) * 4]);
    };
    panel(i_Reference, 0);
    panel(i_Actual, w + k_Gap);
    // With w = 100 the panels start at 0, 108 and 216, and the last ends at 316, the full width.
    const int left = 2 * (w + k_Gap);
    for (int y = 0; y < i_Reference.Height; ++y)
        for (int x = 0; x < i_Reference.Width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * i_Reference.Width + x;
            const std::uint8_t* p = &i_Reference.Pixels[i * 4];
            // The weights add up to 1 and the 0.4 dims the result, so white becomes 102 at most
            // and the red and yellow marks stand out.
            const auto grey = static_cast<std::uint8_t>((p[0] * 0.3 + p[1] * 0.59 + p[2] * 0.11) * 0.4);
            std::uint8_t rgb[3] = {grey, grey, grey};
            // DeltaE is empty when the sizes differ; the panel then shows the dimmed reference
            // without marks.
            const float e = i_Difference.DeltaE.empty() ? 0.0f : i_Difference.DeltaE[i];
            if (e > k_GlanceDeltaE) {
                rgb[0] = 255, rgb[1] = 0, rgb[2] = 0;
            } else if (e > k_FaintDeltaE) {
                rgb[0] = 200, rgb[1] = 180, rgb[2] = 0;
            }
            put(left + x, y, rgb);
        }
    return out;
}

} // namespace th::test
