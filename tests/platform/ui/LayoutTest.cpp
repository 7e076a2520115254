// Rect layout on a 540x960 screen, image fill geometry and the overlay draw list.
#include <cmath>

#include <gmock/gmock.h>

#include "platform/ui/FontLibrary.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTestScene.h"

namespace {

using th::UiRect;
using th::Vector2;

// Checks how UI rectangles become screen pixels and then triangles. The layout tests build
// canvases in the shared scene, set anchors, pivots and scales, and compare ScreenRect with
// hand-worked pixels through this helper, which allows a thousandth of a pixel per component. The
// fill test needs no scene: it calls BuildGeometry on a bare image and measures the triangles with
// Area and a bounding box. The last test runs whole frames and reads the draw list, so changes to
// the scene show there after the next Frame. Y grows upwards throughout.
void ExpectRect(const UiRect& i_Got, const UiRect& i_Want, const std::string& i_What) {
    EXPECT_NEAR(i_Got.X, i_Want.X, 1e-3f) << i_What;
    EXPECT_NEAR(i_Got.Y, i_Want.Y, 1e-3f) << i_What;
    EXPECT_NEAR(i_Got.Width, i_Want.Width, 1e-3f) << i_What;
    EXPECT_NEAR(i_Got.Height, i_Want.Height, 1e-3f) << i_What;
}

class Layout : public th::test::UiTestScene {};

// Each row gives the inputs in canvas units and the result in pixels. For "centred, scale 2" the
// 540x960 screen is 270x480 units, the position 10 becomes 20 pixels and the size 200x100, so the
// pivot sits at 290,480 and the lower left corner at 190,430.
TEST_F(Layout, AnchorsPivotAndSizeOnA540x960Screen) {
    struct Case {
        const char* Name;
        float Scale;
        Vector2 AnchorMin, AnchorMax, Pivot, Pos, SizeDelta;
        UiRect Want; // screen pixels
    };
    // With split anchors SizeDelta is added to the anchors' span instead of being the size: -20 on
    // a 540 wide screen gives 520, which a centred pivot shares out as a margin of 10 on both
    // sides.
    const Case cases[] = {
        {"centred", 1, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {220, 455, 100, 50}},
        {"stretched with margins", 1, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, {10, 10, 520, 940}},
        {"top-right corner", 1, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {430, 850, 100, 100}},
        {"bottom strip", 1, {0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 90}, {0, 0, 540, 90}},
        {"centred, scale 2", 2, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 0}, {100, 50}, {190, 430, 200, 100}},
        {"stretched, scale 2", 2, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
        {"top-left, scale 2", 2, {0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 50}, {10, 850, 100, 100}},
    };
    for (const Case& c : cases) {
        auto* canvas = MakeCanvas(c.Name);
        canvas->GetComponent<th::Canvas>()->ScaleFactor = c.Scale;
        auto* o = engine.CreateObject("E", canvas);
        auto* r = o->AddComponent<th::RectTransform>();
        r->AnchorMin = c.AnchorMin;
        r->AnchorMax = c.AnchorMax;
        r->Pivot = c.Pivot;
        r->AnchoredPosition = c.Pos;
        r->SizeDelta = c.SizeDelta;
        // The rectangle is read straight after the fields are set, with no frame in between, so
        // layout has to be worked out on demand.
        ExpectRect(r->ScreenRect(), c.Want, c.Name);
        // Removes the canvas along with its child at once, so that the next row starts without
        // leftovers.
        engine.DestroyImmediate(canvas);
    }
}

// Other screen shapes: Expand fits the whole reference inside the screen (a tall phone follows
// its width, a tablet its height), Shrink the other way; a physical canvas follows the density.
TEST_F(Layout, ScreenShapesScaleByMatchModeAndDensity) {
    auto* cv = MakeCanvas("Canvas")->GetComponent<th::Canvas>();
    cv->ScaleMode = th::eCanvasScaleMode::ScaleWithScreenSize;
    cv->ReferenceResolution = {1080, 1920};
    struct Case {
        const char* Name;
        int W, H;
        th::eScreenMatchMode Mode;
        float Want;
    } cases[] = {
        {"tall phone, expand: its width", 1125, 2436, th::eScreenMatchMode::Expand, 1125.f / 1080},
        {"tall phone, shrink: its height", 1125, 2436, th::eScreenMatchMode::Shrink, 2436.f / 1920},
        {"tablet, expand: its height", 1536, 2048, th::eScreenMatchMode::Expand, 2048.f / 1920},
        {"tablet, shrink: its width", 1536, 2048, th::eScreenMatchMode::Shrink, 1536.f / 1080},
    };
    for (const Case& c : cases) {
        screen.Width = c.W, screen.Height = c.H;
        cv->ScreenMatchMode = c.Mode;
        EXPECT_NEAR(cv->EffectiveScaleFactor(), c.Want, 1e-5f) << c.Name;
        const Vector2 size = cv->Size();
        if (c.Mode == th::eScreenMatchMode::Expand) {
            EXPECT_TRUE(size.x >= 1080 - 1e-2f && size.y >= 1920 - 1e-2f) << c.Name;
        }
    }
    cv->ScaleMode = th::eCanvasScaleMode::ConstantPhysicalSize;
    for (float dpi : {160.f, 480.f}) {
        screen.Dpi = dpi;
        EXPECT_FLOAT_EQ(cv->EffectiveScaleFactor(), dpi / 160) << "a unit is 1/160 inch";
    }
}

// An element fitted to the safe area lays out inside the screen less its insets.
TEST_F(Layout, FitSafeAreaKeepsAnElementClearOfTheInsets) {
    auto* canvas = MakeCanvas("Canvas");
    canvas->GetComponent<th::Canvas>()->ScaleFactor = 2; // two pixels a unit
    screen.SafeArea = {100, 40, 20, 0};
    auto* bar = engine.CreateObject("Bar", canvas)->AddComponent<th::RectTransform>();
    bar->AnchorMin = {0, 1};
    bar->AnchorMax = {1, 1};
    bar->Pivot = {0.5f, 1};
    bar->SizeDelta = {0, 50};
    ExpectRect(bar->ScreenRect(), {0, 860, 540, 100}, "unfitted: at the very top");
    bar->FitSafeArea = true;
    ExpectRect(bar->ScreenRect(), {20, 760, 520, 100}, "fitted: under the top inset, right of the left one");
    bar->SetPosition({300, 500});
    EXPECT_EQ(bar->Position(), Vector2(300, 500)) << "placing by screen pixels still lands there";
}

TEST_F(Layout, NestedRectsScaleAndScreenPositions) {
    auto* canvas = MakeCanvas("Canvas");
    auto* cv = canvas->GetComponent<th::Canvas>();
    cv->ScaleMode = th::eCanvasScaleMode::ScaleWithScreenSize;
    cv->ReferenceResolution = {1080, 1920};
    // Both axes agree here, 540/1080 and 960/1920, so the match setting cannot influence the
    // result until the screen width changes below.
    EXPECT_FLOAT_EQ(cv->EffectiveScaleFactor(), 0.5f);
    EXPECT_EQ(cv->Size(), Vector2(1080, 1920));
    cv->MatchWidthOrHeight = 1;
    screen.Width = 1080; // twice the reference aspect: width 1, height 0.5 -> log blend by height
    EXPECT_FLOAT_EQ(cv->EffectiveScaleFactor(), 0.5f);
    cv->MatchWidthOrHeight = 0.5f;
    // The blend is geometric: with equal weights the factors 1 and 0.5 give the square root of
    // 0.5, about 0.707, where a plain average would give 0.75.
    EXPECT_NEAR(cv->EffectiveScaleFactor(), std::sqrt(0.5f), 1e-5f);
    // Puts the width back, because the pixel values that follow assume 540x960, which at a scale
    // factor of 2 is 270x480 canvas units.
    screen.Width = 540;
    cv->ScaleMode = th::eCanvasScaleMode::ConstantPixelSize;
    cv->ScaleFactor = 2;

    // Panel in the top half, child centred in it, grandchild scaled by its object's local scale.
    auto* panel = engine.CreateObject("Panel", canvas)->AddComponent<th::RectTransform>();
    panel->AnchorMin = {0, .5f};
    panel->AnchorMax = {1, 1};
    panel->SizeDelta = {0, 0};
    ExpectRect(panel->ScreenRect(), {0, 480, 540, 480}, "panel");
    auto* child = engine.CreateObject("Child", &panel->GetGameObject())->AddComponent<th::RectTransform>();
    child->SizeDelta = {40, 20};
    // The panel's centre is 270,720 in pixels and 40x20 units are 80x40 pixels, so the corner is
    // 270-40, 720-20.
    ExpectRect(child->ScreenRect(), {230, 700, 80, 40}, "child");
    child->GetTransform().SetLocalScale({2, 2, 1});
    // Local scale grows the rectangle around its pivot: the centre stays at 270,720 while the size
    // doubles to 160x80.
    ExpectRect(child->ScreenRect(), {190, 680, 160, 80}, "scaled child");
    // PixelScale multiplies the canvas factor 2 by the object's own scale 2.
    EXPECT_EQ(child->PixelScale(), Vector2(4, 4));

    // The joystick's way of placing: a screen position in pixels goes to the pivot.
    child->SetPosition({100, 600});
    EXPECT_NEAR(child->Position().x, 100, 1e-3f);
    EXPECT_NEAR(child->Position().y, 600, 1e-3f);
    child->SetWidth(30);
    // Width is in the element's own units, so neither the local scale nor the canvas scale shows
    // in it.
    EXPECT_FLOAT_EQ(child->Width(), 30);
    panel->SetHeight(100); // stretched vertically: the size delta absorbs the anchors' span
    EXPECT_FLOAT_EQ(panel->Height(), 100);
    // The anchors span half of the 480 unit canvas, 240 units, so a height of 100 needs a delta of
    // -140.
    EXPECT_FLOAT_EQ(panel->SizeDelta.y, 100 - 240);
}

// Sums the triangles of a plain vertex list, three vertices each. The absolute value makes winding
// irrelevant, and overlapping triangles count twice, so a fill that covers a region twice shows up
// as too large a share. Writing the bound as i + 2 keeps an empty list from wrapping the unsigned
// size.
float Area(const std::vector<th::OverlayVertex>& v) {
    float a = 0;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vector2 p = v[i].Position, q = v[i + 1].Position, r = v[i + 2].Position;
        a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

// Checks every fill by two measures, since neither is enough alone: the area share catches a wrong
// amount, and the bounding box catches the right amount on the wrong side.
TEST(ImageFill, GeometryCutsTheQuad) {
    using th::eFillMethod;
    namespace fo = th::FillOrigin;
    const UiRect rect{100, 200, 200, 100}; // centre 200, 250
    struct Case {
        const char* Name;
        eFillMethod Method;
        int Origin;
        bool Clockwise;
        float Amount;
        float AreaShare;
        UiRect Bounds; // bounding box of the vertices
    };
    // The radial rows follow a clock hand around the centre 200,250. A quarter clockwise from the
    // top sweeps the upper right quadrant, 200..300 by 250..300, and anticlockwise the upper left;
    // half a turn clockwise from the bottom covers the left half. The "none" row carries an amount
    // of 0.3 to show that it is ignored.
    const Case cases[] = {
        {"none", eFillMethod::None, 0, true, 0.3f, 1, {100, 200, 200, 100}},
        {"horizontal 50% left", eFillMethod::Horizontal, fo::k_Left, true, 0.5f, 0.5f, {100, 200, 100, 100}},
        {"horizontal 25% right",
         eFillMethod::Horizontal,
         fo::k_Right,
         true,
         0.25f,
         0.25f,
         {250, 200, 50, 100}},
        {"vertical 30% top", eFillMethod::Vertical, fo::k_Top, true, 0.3f, 0.3f, {100, 270, 200, 30}},
        {"horizontal clamps above 1",
         eFillMethod::Horizontal,
         fo::k_Left,
         true,
         1.7f,
         1,
         {100, 200, 200, 100}},
        {"radial 25% top clockwise",
         eFillMethod::Radial360,
         fo::k_RadialTop,
         true,
         0.25f,
         0.25f,
         {200, 250, 100, 50}},
        {"radial 25% top anticlockwise",
         eFillMethod::Radial360,
         fo::k_RadialTop,
         false,
         0.25f,
         0.25f,
         {100, 250, 100, 50}},
        {"radial 50% bottom clockwise",
         eFillMethod::Radial360,
         fo::k_RadialBottom,
         true,
         0.5f,
         0.5f,
         {100, 200, 100, 100}},
        {"radial full", eFillMethod::Radial360, fo::k_RadialRight, true, 1, 1, {100, 200, 200, 100}},
    };
    for (const Case& c : cases) {
        th::Image img;
        img.FillMethod = c.Method;
        img.FillOrigin = c.Origin;
        img.FillClockwise = c.Clockwise;
        img.FillAmount = c.Amount;
        std::vector<th::OverlayVertex> v;
        img.BuildGeometry(rect, th::Color::White(), v);
        // Has to stop the test rather than carry on, because the bounding box of an empty list
        // would keep its inverted start values.
        ASSERT_FALSE(v.empty()) << c.Name;
        ASSERT_EQ(v.size() % 3, 0u) << c.Name;
        EXPECT_NEAR(Area(v) / (rect.Width * rect.Height), c.AreaShare, 1e-4f) << c.Name;
        // Starts inside out, so that the first vertex replaces both corners.
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (auto& x : v) {
            lo = glm::min(lo, x.Position);
            hi = glm::max(hi, x.Position);
            // UVs follow the position across the rectangle.
            EXPECT_NEAR(x.Uv.x, (x.Position.x - rect.X) / rect.Width, 1e-5f) << c.Name;
            // Both coordinates are measured against the full rectangle, so a partial fill crops
            // the picture and does not squeeze it: the cut at x 250 in the 25% right row has u =
            // 0.75.
            EXPECT_NEAR(x.Uv.y, (x.Position.y - rect.Y) / rect.Height, 1e-5f) << c.Name;
        }
        ExpectRect({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, c.Bounds, c.Name);
    }
    th::Image empty;
    empty.FillMethod = eFillMethod::Radial360;
    // The amount is clamped at the low end too, and zero must give no vertices at all instead of
    // triangles without area.
    empty.FillAmount = -0.2f;
    std::vector<th::OverlayVertex> v;
    empty.BuildGeometry(rect, th::Color::White(), v);
    EXPECT_TRUE(v.empty()) << "a negative fill shows nothing";
}

// Nine-slicing: a rounded bar keeps its ends at any width; the corners are square on screen and
// show the sprite's whole border; a border too wide for the bar shrinks the same on both axes; the
// fill shortens the sliced bar, so its moving end stays round.
TEST(NineSlice, EndsKeepTheirShapeAtAnyWidth) {
    th::Image pill;
    pill.Shape = th::eImageShape::Pill;
    pill.Type = th::eImageType::Sliced;
    const float border = th::k_ShapeSpriteSize / 2.f; // the pill's: half the disc
    ASSERT_EQ(pill.SliceBorder(), th::Vector4(border));
    // The left end: the vertices within the bar's first height of width, relative to its corner.
    auto leftEnd = [&](const UiRect& i_Rect, float i_PixelsPerUnit) {
        std::vector<th::OverlayVertex> v;
        pill.BuildGeometry(i_Rect, th::Color::White(), v, i_PixelsPerUnit);
        std::vector<std::pair<Vector2, Vector2>> end;
        for (const th::OverlayVertex& x : v)
            if (x.Position.x - i_Rect.X <= i_Rect.Height / 2 + 1e-3f)
                end.push_back({x.Position - i_Rect.Min(), x.Uv});
        return end;
    };
    const auto narrow = leftEnd({10, 20, 120, 40}, 1), wide = leftEnd({10, 20, 900, 40}, 1);
    ASSERT_FALSE(narrow.empty());
    EXPECT_EQ(narrow, wide);
    for (const auto& [at, uv] : narrow) {
        // The end is half the bar's height wide (a semicircle), mapped onto the disc's left half.
        EXPECT_LE(at.x, 20 + 1e-3f);
        EXPECT_NEAR(uv.x, at.x / 20 * 0.5f, 1e-5f);
        EXPECT_NEAR(uv.y, at.y / 40, 1e-5f);
    }

    // A rounded rectangle's corners at the canvas's scale: 31 sprite pixels x 0.5 x 2 pixels a unit.
    th::Image panel;
    panel.Shape = th::eImageShape::RoundedRect;
    panel.Type = th::eImageType::Sliced;
    panel.SliceScale = 0.5f;
    std::vector<th::OverlayVertex> v;
    panel.BuildGeometry({0, 0, 400, 200}, th::Color::White(), v, 2);
    const float corner = panel.SliceBorder().x;
    std::vector<float> xs;
    for (const th::OverlayVertex& x : v) xs.push_back(x.Position.x);
    EXPECT_THAT(xs, ::testing::Contains(::testing::FloatEq(corner)));
    EXPECT_THAT(xs, ::testing::Contains(::testing::FloatEq(400 - corner)));
    EXPECT_NEAR(Area(v), 400 * 200, 1e-2f) << "the nine quads tile the rectangle";

    // Half filled from the left: the fill is the bar's left half, its right end the disc's right half.
    pill.FillMethod = th::eFillMethod::Horizontal;
    pill.FillAmount = 0.5f;
    v.clear();
    pill.BuildGeometry({0, 0, 400, 40}, th::Color::White(), v);
    float right = 0, uvAtRight = 0;
    for (const th::OverlayVertex& x : v)
        if (x.Position.x >= right) right = x.Position.x, uvAtRight = x.Uv.x;
    EXPECT_FLOAT_EQ(right, 200);
    EXPECT_FLOAT_EQ(uvAtRight, 1);
}

// The higher canvas is created first, so creation order alone would give the wrong batch order.
// The three elements differ in texture (none, font atlas, sprite), which keeps them in separate
// batches.
TEST_F(Layout, DrawListHoldsVisibleCanvasesBackToFront) {
    auto* top = MakeCanvas("Top", 3);
    auto* base = MakeCanvas("Base", 0);
    auto sprite = std::make_shared<th::Image2D>();
    sprite->Width = sprite->Height = 1;
    // One pixel of four channel bytes, matching the 1x1 size.
    sprite->Pixels = {255, 255, 255, 255};
    auto* a = MakeImage(top, "OnTop", {0, 0}, {10, 10})->GetComponent<th::Image>();
    a->Sprite = sprite;
    a->Colour = th::Color::Red();
    auto* b = MakeImage(base, "Below", {0, 0}, {20, 20})->GetComponent<th::Image>();
    b->FillMethod = th::eFillMethod::Horizontal;
    b->FillAmount = 0.5f;
    auto* label = MakeBox(base, "Label", {0, 100}, {300, 50});
    label->AddComponent<th::Text>()->SetText("Level 3");
    Frame();

    const auto& batches = ui.DrawList().Batches;
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].Texture, nullptr); // the plain half-filled bar first: lower canvas
    EXPECT_EQ(batches[0].Vertices.size(), 6u);
    // Half of the 20 pixel bar: the second vertex lies on the cut edge at x 10.
    EXPECT_FLOAT_EQ(batches[0].Vertices[1].Position.x, 10);
    EXPECT_EQ(batches[1].Texture, ui.Fonts().Atlas().Texture());
    // The text has seven characters, but the space leaves no ink and adds no quad; a glyph takes
    // two triangles, six vertices.
    EXPECT_EQ(batches[1].Vertices.size(), 6u * 6u); // six inked glyphs in "Level 3"
    EXPECT_EQ(batches[2].Texture, sprite);
    EXPECT_EQ(batches[2].Vertices[0].Tint, th::Color::Red());

    top->GetComponent<th::Canvas>()->SetEnabled(false);
    label->SetActive(false);
    // Switching off a canvas and deactivating an object are two different ways to hide things;
    // after this frame both must have left the list, with the half-filled bar remaining.
    Frame();
    ASSERT_EQ(ui.DrawList().Batches.size(), 1u);
    EXPECT_EQ(ui.DrawList().Batches[0].Texture, nullptr);
}

} // namespace
