/*
 * Samples the generated mask of each shape at its centre, corner and edge, then checks that the UI
 * draws with that same mask. The first test reads single alpha values through one helper. The
 * second builds a canvas with one image, rebuilds the draw list after each change and looks at the
 * texture of its batch.
 */
#include "platform/ui/ShapeSprites.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"

using namespace th;

namespace {
int Alpha(const Image2D& i_Img, int i_X, int i_Y) {
    // Pixels take four bytes and rows have no padding. For a width of 64, (2, 1) gives (64 + 2) *
    // 4 + 3 = 267.
    return i_Img.Pixels[(std::size_t(i_Y) * i_Img.Width + i_X) * 4 + 3];
}
} // namespace

TEST(ShapeSprites, ShapesCoverWhatTheyNameWithSoftEdges) {
    const int n = k_ShapeSpriteSize, c = n / 2;
    struct Case {
        eImageShape Shape;
        int Centre, Corner, EdgeMid; // expected alpha: 255 full, 0 none
    } cases[] = {
        {eImageShape::Circle, 255, 0, 255},
        {eImageShape::Ring, 0, 0, 255},
        {eImageShape::RoundedRect, 255, 0, 255},
    };
    for (const Case& k : cases) {
        auto img = ShapeSprite(k.Shape);
        ASSERT_TRUE(img);
        EXPECT_EQ(img->Width, n);
        EXPECT_EQ(Alpha(*img, c, c), k.Centre) << int(k.Shape);
        EXPECT_EQ(Alpha(*img, 0, 0), k.Corner) << int(k.Shape);
        EXPECT_EQ(Alpha(*img, c, 4), k.EdgeMid) << int(k.Shape); // just inside the bottom edge's middle
        // Compares pointers, so a second image with equal pixels would fail.
        EXPECT_EQ(ShapeSprite(k.Shape), img) << "made once and shared";
    }
    EXPECT_EQ(ShapeSprite(eImageShape::None), nullptr);
    // The rim of the disc is partly covered, not a hard step.
    auto disc = ShapeSprite(eImageShape::Circle);
    int partial = 0;
    // Two is the least a soft disc can give: one pixel on the left rim, one on the right.
    for (int x = 0; x < n; ++x) partial += Alpha(*disc, x, c) > 0 && Alpha(*disc, x, c) < 255;
    EXPECT_GE(partial, 2);
}

class ShapeImage : public th::test::UiTestScene {};

TEST_F(ShapeImage, AnImageWithAShapeAndNoSpriteDrawsTheShapesSprite) {
    auto* canvas = MakeCanvas("Canvas");
    auto* img = MakeImage(canvas, "Knob", {10, 10}, {50, 50})->GetComponent<Image>();
    img->Shape = eImageShape::Circle;
    ui.BuildDrawList();
    ASSERT_EQ(ui.DrawList().Batches.size(), 1u);
    EXPECT_EQ(ui.DrawList().Batches[0].Texture, ShapeSprite(eImageShape::Circle));
    auto own = std::make_shared<Image2D>();
    img->Sprite = own;
    // The batches hold what the last build saw, so the new sprite shows only after a rebuild.
    ui.BuildDrawList();
    EXPECT_EQ(ui.DrawList().Batches[0].Texture, own); // a set sprite wins
}
