// The CPU-made smaller levels of surface textures: GL's sizes, means in linear light, and a
// painted change mended in place exactly as a whole rebuild makes it.
#include <gtest/gtest.h>

#include <random>

#include "platform/render/MipChain.h"

using namespace th;

namespace {

// Every byte gets i_Value, alpha included, so Filled(2, 2, 0) is transparent black, not opaque.
Image2D Filled(int i_W, int i_H, std::uint8_t i_Value) {
    Image2D img;
    img.Width = i_W;
    img.Height = i_H;
    img.Pixels.assign(static_cast<std::size_t>(i_W) * static_cast<std::size_t>(i_H) * 4, i_Value);
    return img;
}

// Rows are stored one after another, four bytes a texel. Nothing checks the range, so callers must
// keep i_X and i_Y inside the image.
void Set(Image2D& io_Img, int i_X, int i_Y, std::uint8_t i_C, std::uint8_t i_A) {
    std::uint8_t* p = &io_Img.Pixels[(static_cast<std::size_t>(i_Y) * io_Img.Width + i_X) * 4];
    p[0] = p[1] = p[2] = i_C;
    p[3] = i_A;
}

} // namespace

TEST(MipChain, LevelsHalveRoundingDownToOneByOne) {
    MipChain chain;
    chain.Build(Filled(391, 600, 7));
    // The list starts one level below the image itself. A side that reaches 1 stays there while
    // the other goes on halving, as in 1 × 2 to 1 × 1.
    const std::vector<std::pair<int, int>> want = {{195, 300}, {97, 150}, {48, 75}, {24, 37}, {12, 18},
                                                   {6, 9},     {3, 4},    {1, 2},   {1, 1}};
    ASSERT_EQ(chain.Levels().size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(chain.Levels()[i].Width, want[i].first) << "level " << i + 1;
        EXPECT_EQ(chain.Levels()[i].Height, want[i].second) << "level " << i + 1;
        EXPECT_EQ(chain.Levels()[i].Pixels, std::vector<std::uint8_t>(want[i].first * want[i].second * 4, 7))
            << "a flat image stays flat";
    }
    // Building again on the same chain must drop the nine levels of the earlier image.
    chain.Build(Filled(1, 1, 0));
    EXPECT_TRUE(chain.Levels().empty());
}

TEST(MipChain, ColourIsAveragedInLinearLightAndAlphaAsItIs) {
    // Black and white: half the light is sRGB 188, not the 128 of averaging the codes.
    Image2D img = Filled(2, 2, 0);
    Set(img, 0, 0, 255, 255);
    Set(img, 1, 1, 255, 255);
    MipChain chain;
    chain.Build(img);
    ASSERT_EQ(chain.Levels().size(), 1u);
    // Two of the four alphas are 255, so their plain mean of 127.5 rounds up to 128.
    const std::vector<std::uint8_t> want = {188, 188, 188, 128};
    EXPECT_EQ(chain.Levels()[0].Pixels, want);

    // An odd far edge folds into the last texel: 3 × 1 becomes one texel of all three.
    Image2D row = Filled(3, 1, 0);
    Set(row, 2, 0, 255, 255);
    chain.Build(row);
    ASSERT_EQ(chain.Levels().size(), 1u);
    // Averaging the codes would give 85 here, as it does for alpha below.
    EXPECT_EQ(chain.Levels()[0].Pixels[0], 156) << "a third of the light";
    EXPECT_EQ(chain.Levels()[0].Pixels[3], 85);
}

TEST(MipChain, APaintedChangeIsMendedAsARebuildWouldMakeIt) {
    // The fixed seed gives the same pixels and strokes on every run, so a failure can be repeated.
    std::mt19937 rng(5);
    // Odd sides, powers of two, a single row, and a strip whose height reaches 1 after four
    // halvings while its width needs eight.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{37, 23}, {64, 64}, {5, 1}, {391, 17}}) {
        Image2D img = Filled(w, h, 0);
        for (auto& b : img.Pixels) b = static_cast<std::uint8_t>(rng());
        MipChain mended;
        mended.Build(img);
        std::vector<DirtyRect> changed;
        // Strokes anywhere, the image's edges and corners included.
        for (int stroke = 0; stroke < 40; ++stroke) {
            const int x = static_cast<int>(rng() % w), y = static_cast<int>(rng() % h);
            // The corner lies inside the image but the size may run up to five texels past the
            // edge, so the clipped part always holds at least one texel.
            const DirtyRect r{x, y, 1 + static_cast<int>(rng() % 6), 1 + static_cast<int>(rng() % 6)};
            const DirtyRect in = r.ClippedTo(w, h);
            for (int ty = in.y; ty < in.y + in.h; ++ty)
                for (int tx = in.x; tx < in.x + in.w; ++tx)
                    Set(img, tx, ty, static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()));
            // Update gets the unclipped rectangle, and only after the image holds the new texels
            // it has to average.
            mended.Update(img, r, changed);
            EXPECT_FALSE(changed.empty());
        }
        // Compared byte for byte after all the strokes, so mending must also round exactly as
        // Build does.
        MipChain rebuilt;
        rebuilt.Build(img);
        ASSERT_EQ(mended.Levels().size(), rebuilt.Levels().size());
        for (std::size_t i = 0; i < rebuilt.Levels().size(); ++i)
            EXPECT_EQ(mended.Levels()[i].Pixels, rebuilt.Levels()[i].Pixels)
                << w << "x" << h << " level " << i + 1;
    }
}
