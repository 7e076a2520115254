// A windowed frame waits for its deadline first and takes the window's events after the wait, so
// a touch that comes while the frame waits reaches that same frame; a paused one steps nothing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>

#include "app/GameSession.h"
#include "platform/input/Input.h"
#include "tests/support/HiddenGlWindow.h"
#include "tests/support/TempDir.h"

namespace {
// The game scene in a hidden window, paced on a fake clock the tests move.
struct FrameOrder : ::testing::Test {
    void SetUp() override {
        // The program's window keeps the GL driver loaded after the session's own window closes.
        std::string why;
        if (!th::test::HiddenGlWindow(16, 16, why)) GTEST_SKIP() << "no OpenGL context: " << why;
        AppOptions o;
        o.Scene = "Game";
        o.NoSplash = true;
        o.DataDir = (dir / "data").string();
        session.emplace(o, true);
        if (!session->Windowed()) GTEST_SKIP() << "no window";
    }
    th::test::TempDir dir;
    std::optional<GameSession> session;
    double now = 0;
};
} // namespace

TEST_F(FrameOrder, ATouchDuringThePacersWaitReachesTheFrameThatFollows) {
    GameSession& game = *session;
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

// A page hidden and shown: while paused frames step nothing, so game time stands however long the
// pause lasts, and the first frame after it does not count the time away.
TEST_F(FrameOrder, APausedSessionStepsNoFrameAndTheResumeDoesNotCountThePause) {
    GameSession& game = *session;
    game.Pacer() = th::FramePacer([&] { return now; }, [&](double i_Seconds) { now += i_Seconds; });
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(game.Frame());
    const th::Time& time = game.Engine().GetTime();
    game.SetPaused(true);
    EXPECT_TRUE(game.Paused());
    const double standing = time.GameTime;
    const long frames = time.FrameCount;
    for (int i = 0; i < 5; ++i) {
        now += 10;
        ASSERT_TRUE(game.Frame());
    }
    EXPECT_EQ(time.GameTime, standing);
    EXPECT_EQ(time.FrameCount, frames);
    game.SetPaused(false);
    ASSERT_TRUE(game.Frame());
    EXPECT_EQ(time.FrameCount, frames + 1);
    EXPECT_NEAR(time.GameTime, standing, 1e-9) << "the first frame after the pause is not the pause";
    ASSERT_TRUE(game.Frame());
    EXPECT_NEAR(time.GameTime, standing + 1.0 / 60, 1e-6);
}
