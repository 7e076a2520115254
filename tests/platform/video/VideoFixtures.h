#pragma once
// Test helper: small MP4 files made with the project's encoder, one solid colour per frame, so a
// decoded frame tells which frame it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/core/Math.h"
#include "platform/video/VideoEncoder.h"

namespace th::test {

/// Distinct colours that survive lossy coding apart.
inline const std::vector<Color> k_FrameColours = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1},
                                                  {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}, {0, 0, 0, 1}};

inline Image2D SolidFrame(int i_W, int i_H, Color i_C) {
    Image2D img;
    img.Width = i_W;
    img.Height = i_H;
    img.Pixels.resize(static_cast<std::size_t>(i_W) * static_cast<std::size_t>(i_H) * 4);
    for (std::size_t p = 0; p < img.Pixels.size(); p += 4) {
        img.Pixels[p] = static_cast<std::uint8_t>(i_C.r * 255);
        img.Pixels[p + 1] = static_cast<std::uint8_t>(i_C.g * 255);
        img.Pixels[p + 2] = static_cast<std::uint8_t>(i_C.b * 255);
        img.Pixels[p + 3] = 255;
    }
    return img;
}

/// i_Frames frames at i_Fps, frame i coloured k_FrameColours[i % 8].
inline void MakeSolidVideo(const std::filesystem::path& i_File, int i_Frames, int i_Fps, int i_W = 32,
                           int i_H = 32) {
    VideoEncoder enc;
    VideoEncoderOptions o;
    o.Width = i_W;
    o.Height = i_H;
    o.FrameRate = i_Fps;
    o.Quality = 2;
    ASSERT_TRUE(enc.Open(i_File, o)) << enc.Error();
    for (int i = 0; i < i_Frames; ++i)
        ASSERT_TRUE(enc.Write(SolidFrame(i_W, i_H, k_FrameColours[static_cast<std::size_t>(i) % 8])))
            << enc.Error();
    ASSERT_TRUE(enc.Finish()) << enc.Error();
}

/// Which of k_FrameColours the pixel at (x, y) shows, or -1 when it is near none.
inline int ColourIndexAt(const std::vector<std::uint8_t>& i_Rgba, int i_W, int i_X, int i_Y) {
    const std::size_t p =
        (static_cast<std::size_t>(i_Y) * static_cast<std::size_t>(i_W) + static_cast<std::size_t>(i_X)) * 4;
    for (std::size_t c = 0; c < k_FrameColours.size(); ++c) {
        const Color& k = k_FrameColours[c];
        const int dr = i_Rgba[p] - static_cast<int>(k.r * 255),
                  dg = i_Rgba[p + 1] - static_cast<int>(k.g * 255),
                  db = i_Rgba[p + 2] - static_cast<int>(k.b * 255);
        if (dr * dr + dg * dg + db * db < 40 * 40) return static_cast<int>(c);
    }
    return -1;
}

} // namespace th::test
