// A windowed frame waits for its deadline first and takes the window's events after the wait, so
// a touch that comes while the frame waits reaches that same frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/GameSession.h"
#include "platform/input/Input.h"
#include "tests/support/HiddenGlWindow.h"
#include "tests/support/TempDir.h"

TEST(FrameOrder, ATouchDuringThePacersWaitReachesTheFrameThatFollows) {
    // The program's window keeps the GL driver loaded after the session's own window closes.
    std::string why;
    if (!th::test::HiddenGlWindow(16, 16, why)) GTEST_SKIP() << "no OpenGL context: " << why;
    th::test::TempDir dir;
    AppOptions o;
    o.Scene = "Game";
    o.NoSplash = true;
    o.DataDir = (dir / "data").string();
    GameSession game(o, true);
    if (!game.Windowed()) GTEST_SKIP() << "no window";
    double now = 0;
    bool touch = false;
    // The fake clock's wait is where the thumb comes down.
    game.Pacer() = th::FramePacer([&] { return now; },
                                  [&](double i_Seconds) {
                                      now += i_Seconds;
                                      if (!touch) return;
                                      SDL_Event e{};
                                      e.type = SDL_MOUSEBUTTONDOWN;
                                      e.button.button = SDL_BUTTON_LEFT;
                                      e.button.state = SDL_PRESSED;
                                      e.button.x = 100;
                                      e.button.y = 200;
                                      SDL_PushEvent(&e);
                                      touch = false;
                                  });
    const th::Input& input = *game.Engine().FindSystem<th::Input>();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(game.Frame());
    EXPECT_FALSE(input.IsPointerHeld());
    touch = true;
    ASSERT_TRUE(game.Frame());
    EXPECT_FALSE(touch) << "the frame waited";
    EXPECT_TRUE(input.WasPointerPressed()) << "the touch came during the wait and reached this frame";
    EXPECT_EQ(input.PointerPosition(), th::Vector2(100.5f, 960 - 200.5f));
}
