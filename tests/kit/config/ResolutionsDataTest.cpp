/*
 * Checks how a resolution entry is found, by explicit size or by the engine's current screen, and
 * how an entry is printed. A lookup accepts width and height in either order, returns the first
 * match in list order and yields null when nothing fits.
 */
#include "kit/config/ResolutionsData.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"

namespace {
using VelmoraSDKSlim::ResolutionData;
using VelmoraSDKSlim::ResolutionsData;

// Phone and Phone copy have the same sides swapped, so 1920 x 1080 fits both and only list order
// makes Phone win.
ResolutionsData Sample() {
    ResolutionsData d;
    d.ResolutionDatas() = {
        {"Tablet", 1536, 2048, 264}, {"Phone", 1080, 1920, 401.5f}, {"Phone copy", 1920, 1080, 1}};
    return d;
}

TEST(ResolutionsDataTest, EitherOrientationMatchesTheFirstEntry) {
    const ResolutionsData d = Sample();
    ASSERT_NE(d.GetResolutionData(1920, 1080), nullptr);
    EXPECT_EQ(d.GetResolutionData(1920, 1080)->Name, "Phone");
    EXPECT_EQ(d.GetResolutionData(1080, 1920)->Name, "Phone");
    EXPECT_EQ(d.GetResolutionData(2048, 1536)->Name, "Tablet");
    EXPECT_EQ(d.GetResolutionData(720, 1280), nullptr);
    EXPECT_TRUE(ResolutionsData().IsDebugEnabled);
}

TEST(ResolutionsDataTest, ScreenSizeSelectsTheEntry) {
    const ResolutionsData d = Sample();
    EXPECT_EQ(d.GetResolutionData(), nullptr); // no engine
    th::Engine e;
    EXPECT_EQ(d.GetResolutionData(), nullptr); // no screen
    auto& screen = e.AddSystem<th::Screen>();
    // 2048 x 1536 is the Tablet entry turned on its side, so the screen lookup ignores orientation
    // too.
    screen.Width = 2048;
    screen.Height = 1536;
    ASSERT_NE(d.GetResolutionData(), nullptr);
    EXPECT_EQ(d.GetResolutionData()->Name, "Tablet");
}

TEST(ResolutionsDataTest, LabelsUseShortestNumberText) {
    const ResolutionData phone{"Phone", 1080, 1920, 401.5f};
    EXPECT_EQ(phone.NameLabel(), "1080, 1920, 401.5");
    EXPECT_EQ(phone.ToString(), "Phone 1080, 1920, 401.5");
    EXPECT_EQ((ResolutionData{"Tablet", 1536, 2048, 264}).NameLabel(), "1536, 2048, 264");
}

} // namespace
