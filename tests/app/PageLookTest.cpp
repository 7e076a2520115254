// The page's look: points in page pixels, the picture's bottom-left origin turned to the page's
// top-left and scaled to the canvas's CSS size where the canvas sits.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/PageLook.h"
#include "game/autoplay/GameObserver.h"
#include "platform/render/Camera.h"
#include "tests/game/support/PlayedGame.h"

TEST(PageLook, PointsAreWhereThePageShowsThem) {
    th::test::PlayedGame g;
    GameObserver observer;
    const GameSnapshot& s = observer.Observe(g.GetEngine());
    // The 540 x 960 picture at 1.5 device pixels per CSS pixel, 10 and 20 pixels into the page.
    const PageCanvas canvas{10, 20, 360, 640};
    auto page = [&](th::Vector2 i_Screen) {
        return th::Vector2(10 + i_Screen.x / 1.5f, 20 + (960 - i_Screen.y) / 1.5f);
    };
    const nlohmann::json look = nlohmann::json::parse(PageLookJson(g.GetEngine(), s, canvas));
    ASSERT_EQ(look["screen"], "start");
    const th::Vector2 tap = page(s.StartTap.Center());
    EXPECT_NEAR(look["tap"]["x"].get<double>(), tap.x, 0.1);
    EXPECT_NEAR(look["tap"]["y"].get<double>(), tap.y, 0.1);
    const th::Vector2 cleaner =
        page(th::Vector2(th::Camera::Main(g.GetEngine())->WorldToScreenPoint(g.PlayerPosition())));
    EXPECT_NEAR(look["cleaner"]["x"].get<double>(), cleaner.x, 0.1);
    EXPECT_NEAR(look["cleaner"]["y"].get<double>(), cleaner.y, 0.1);
    EXPECT_EQ(look["cleaner"]["body"], false);
    // Level 1's pieces: its body and dumpster; no exit before the floor is clean.
    EXPECT_TRUE(look["body"].is_object());
    EXPECT_TRUE(look["disposal"].is_object());
    EXPECT_TRUE(look["hydrant"].is_object());
    EXPECT_TRUE(look["exit"].is_null());
    EXPECT_EQ(look["clean"], 0);
}
