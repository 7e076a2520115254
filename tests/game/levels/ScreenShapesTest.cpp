// The HUD on every screen shape, from 9:16 to 9:19.5 phones (with their safe areas) to a 4:3
// tablet upright and on its side and a landscape window (both letterboxed): the top panels and the action button never overlap one another, stay inside the safe
// area, the button above the banner; the button is the same millimetres at every density.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameSession.h"
#include "game/hud/UIManager.h"
#include "platform/core/Screen.h"
#include "platform/sdk/ads/BannerSize.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRect.h"
#include "tests/game/support/ScreenRects.h"
#include "tests/support/TempDir.h"

namespace {

using th::UiRect;
using th::test::Inside;
using th::test::Overlap;
using th::test::RectText;

struct Shape {
    const char* Name;
    int Width, Height;
    float Dpi;
    th::ScreenInsets Safe;
};

UiRect RectOf(const th::GameObject* i_O) { return i_O->GetComponent<th::RectTransform>()->ScreenRect(); }

class ScreenShapes : public ::testing::TestWithParam<Shape> {};

} // namespace

TEST_P(ScreenShapes, HudPanelsNeitherOverlapNorLeaveTheSafeArea) {
    const Shape& shape = GetParam();
    th::test::TempDir dir;
    AppOptions o;
    o.Headless = true;
    o.Scene = "Game";
    o.NoSplash = true;
    o.DataDir = (dir / "data").string();
    o.Width = shape.Width, o.Height = shape.Height, o.Dpi = shape.Dpi, o.SafeArea = shape.Safe;
    GameSession game(o);
    for (int i = 0; i < 3; ++i) game.Frame();
    const UIManager* hud = UIManager::Instance();
    ASSERT_NE(hud, nullptr);
    const th::Screen& screen = *game.Engine().FindSystem<th::Screen>();
    // A landscape screen shows the portrait play letterboxed: the HUD is inside the picture.
    const int width = shape.Width > shape.Height ? (shape.Height * 9 + 8) / 16 : shape.Width;
    ASSERT_EQ(screen.Width, width);
    ASSERT_EQ(screen.Height, shape.Height);
    const UiRect safe{float(shape.Safe.Left), float(shape.Safe.Bottom),
                      float(width - shape.Safe.Left - shape.Safe.Right),
                      float(shape.Height - shape.Safe.Top - shape.Safe.Bottom)};

    const th::GameObject* top = hud->TopUICanvas.Get();
    ASSERT_NE(top, nullptr);
    std::vector<std::pair<std::string, UiRect>> panels;
    for (std::size_t i = 0; i < top->ChildCount(); ++i)
        panels.push_back({top->Child(i)->Name(), RectOf(top->Child(i))});
    ASSERT_GE(panels.size(), 3u);
    panels.push_back({"ActionButton", RectOf(hud->ActionButton.Get())});
    for (std::size_t i = 0; i < panels.size(); ++i) {
        EXPECT_TRUE(Inside(panels[i].second, safe)) << panels[i].first << " at " << RectText(panels[i].second)
                                                    << " leaves the safe area " << RectText(safe);
        for (std::size_t j = i + 1; j < panels.size(); ++j)
            EXPECT_FALSE(Overlap(panels[i].second, panels[j].second))
                << panels[i].first << " at " << RectText(panels[i].second) << " overlaps " << panels[j].first
                << " at " << RectText(panels[j].second);
    }
    const UiRect button = panels.back().second;
    EXPECT_GE(button.Y, float(th::BannerSize::HeightPixels(shape.Height, shape.Dpi)))
        << "the action button is under the banner";
    // 110 x 50 units of 1/160 inch: 17.5 x 7.9 mm whatever the density.
    EXPECT_NEAR(button.Width / shape.Dpi * 25.4f, 110 / 160.f * 25.4f, 0.05f);
    EXPECT_NEAR(button.Height / shape.Dpi * 25.4f, 50 / 160.f * 25.4f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Hud, ScreenShapes,
                         ::testing::Values(Shape{"Window540x960", 540, 960, 160, {}},
                                           Shape{"Phone1080x1920", 1080, 1920, 480, {}},
                                           Shape{"Phone1125x2436", 1125, 2436, 458, {}},
                                           Shape{"Phone1125x2436SafeArea", 1125, 2436, 458, {132, 102, 0, 0}},
                                           Shape{"Phone1080x2340SafeArea", 1080, 2340, 409, {110, 60, 0, 0}},
                                           Shape{"Tablet1536x2048", 1536, 2048, 264, {}},
                                           Shape{"Tablet2048x1536", 2048, 1536, 264, {}},
                                           Shape{"Landscape1280x720", 1280, 720, 96, {}}),
                         [](const ::testing::TestParamInfo<Shape>& i_Info) {
                             return std::string(i_Info.param.Name);
                         });
