// Per-frame sampling of pointer and keys, and the translation of SDL events.
#include <gtest/gtest.h>

#include <SDL2/SDL_touch.h>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"

namespace {

using th::eKey;
using th::Vector2;

// The tests feed presses, moves and SDL events into an Input, step the engine, and then read what
// that frame sampled. Injected input and translated SDL events are both queried through the same
// held, pressed and released calls, so the order inject, Frame, expect matters throughout. The
// fixture gives each test a new engine, and its Screen supplies the picture size and offset that
// pointer positions are mapped into. The later tests build raw SDL events with two small helpers
// and check the resulting pixels, which count from the bottom left.
class InputTest : public ::testing::Test {
protected:
    void Frame() { engine.Step(1.f / 60); }
    // Declared before the two references, since members initialise in declaration order and both
    // systems are added to this engine.
    th::Engine engine;
    th::Screen& screen = engine.AddSystem<th::Screen>();
    th::Input& input = engine.AddSystem<th::Input>(&engine);
};

TEST_F(InputTest, PressedOnlyInTheFrameOfThePress) {
    struct Sample {
        bool Held, Pressed, Released;
    };
    // Queries the input anew on each call, so the same lambda serves before and after every Frame.
    auto key = [&] {
        return Sample{input.IsKeyHeld(eKey::R), input.WasKeyPressed(eKey::R), input.WasKeyReleased(eKey::R)};
    };
    auto ptr = [&] {
        return Sample{input.IsPointerHeld(), input.WasPointerPressed(), input.WasPointerReleased()};
    };
    auto same = [](Sample a, Sample b) {
        return a.Held == b.Held && a.Pressed == b.Pressed && a.Released == b.Released;
    };

    input.InjectKey(eKey::R, true);
    input.InjectPointer({10, 20}, true);
    EXPECT_TRUE(same(key(), {false, false, false})) << "nothing changes before the frame samples";
    Frame();
    EXPECT_TRUE(same(key(), {true, true, false}));
    EXPECT_TRUE(same(ptr(), {true, true, false}));
    EXPECT_EQ(input.TouchCount(), 1);
    Frame();
    EXPECT_TRUE(same(key(), {true, false, false}));
    EXPECT_TRUE(same(ptr(), {true, false, false}));
    input.InjectKey(eKey::R, false);
    input.InjectPointer({15, 20}, false);
    Frame();
    EXPECT_TRUE(same(key(), {false, false, true}));
    EXPECT_TRUE(same(ptr(), {false, false, true}));
    // The delta spans the last two sampled positions, (15, 20) - (10, 20), and is still reported
    // in the frame of the release.
    EXPECT_EQ(input.PointerDelta(), Vector2(5, 0));
    EXPECT_EQ(input.TouchCount(), 0);
    Frame();
    EXPECT_TRUE(same(key(), {false, false, false}));

    // Down and up between two frames: the press is not lost.
    input.InjectKey(eKey::LeftShift, true);
    input.InjectKey(eKey::Q, true);
    input.InjectKey(eKey::Q, false);
    Frame();
    // One frame can report both edges while the key reads as not held, so callers can't infer a
    // press from the held state.
    EXPECT_TRUE(input.WasKeyPressed(eKey::Q));
    EXPECT_TRUE(input.WasKeyReleased(eKey::Q));
    EXPECT_FALSE(input.IsKeyHeld(eKey::Q));
    EXPECT_TRUE(input.IsKeyHeld(eKey::LeftShift));
    EXPECT_FALSE(input.WasKeyPressed(eKey::E));
}

// SDL_Event is a union, so the coordinates must go into the member that matches the type: motion
// for moves, button for presses and releases.
SDL_Event Mouse(Uint32 i_Type, int i_X, int i_Y, Uint32 i_Which = 0) {
    SDL_Event e{};
    e.type = i_Type;
    if (i_Type == SDL_MOUSEMOTION) {
        e.motion.x = i_X;
        e.motion.y = i_Y;
        e.motion.which = i_Which;
    } else {
        e.button.x = i_X;
        e.button.y = i_Y;
        e.button.which = i_Which;
        e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

// SDL gives finger positions as 0 to 1 fractions of the window with y down, not as pixels. The
// touch device is the same for all, so only i_Id tells fingers apart.
SDL_Event Finger(Uint32 i_Type, SDL_FingerID i_Id, float i_X, float i_Y) {
    SDL_Event e{};
    e.type = i_Type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = i_Id;
    e.tfinger.x = i_X;
    e.tfinger.y = i_Y;
    return e;
}

TEST_F(InputTest, SdlPointerIsFlippedToBottomLeftPixels) {
    struct Case {
        const char* Name;
        int PointsW, PointsH, PixelsW, PixelsH;
        int X, Y;
        Vector2 Want;
    };
    // A mouse position means the centre of its point, scaled to pixels and then flipped. In the
    // high density case the scale is 2: x = (10 + 0.5) * 2 = 21 and y = 960 - 0.5 * 2 = 959.
    const Case cases[] = {
        {"top-left pixel", 540, 960, 540, 960, 0, 0, {0.5f, 959.5f}},
        {"bottom row", 540, 960, 540, 960, 10, 959, {10.5f, 0.5f}},
        {"high density", 270, 480, 540, 960, 10, 0, {21, 959}},
    };
    for (const Case& c : cases) {
        input.SetDisplaySize(c.PointsW, c.PointsH, c.PixelsW, c.PixelsH);
        input.HandleSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, c.X, c.Y));
        Frame();
        EXPECT_EQ(input.PointerPosition(), c.Want) << c.Name;
        EXPECT_TRUE(input.WasPointerPressed()) << c.Name;
        // Releasing and sampling here lets the next case's button down count as a new press.
        input.HandleSdlEvent(Mouse(SDL_MOUSEBUTTONUP, c.X, c.Y));
        Frame();
    }

    // Without a display size the Screen's size is used.
    th::Engine e2;
    auto& s2 = e2.AddSystem<th::Screen>();
    s2.Width = 100;
    s2.Height = 200;
    auto& in2 = e2.AddSystem<th::Input>(&e2);
    // Motion alone moves the pointer, with no button down: y = 200 - 0.5 = 199.5.
    in2.HandleSdlEvent(Mouse(SDL_MOUSEMOTION, 0, 0));
    e2.Step(1.f / 60);
    EXPECT_EQ(in2.PointerPosition(), Vector2(0.5f, 199.5f));
}

// A landscape window shows the portrait play letterboxed in its middle: 1280 x 720 holds a
// 405 x 720 picture 437 pixels in; the mouse and fingers land in the picture's pixels.
TEST_F(InputTest, ALandscapeWindowLetterboxesThePortraitPictureAndThePointerLandsInIt) {
    // The width is 720 * 9 / 16 = 405, and half the remaining 875 is 437.5, cut to 437.
    screen.FitWindow(1280, 720);
    EXPECT_EQ(screen.Width, 405);
    EXPECT_EQ(screen.Height, 720);
    EXPECT_EQ(screen.OffsetX, 437);
    EXPECT_EQ(screen.OffsetY, 0);
    // Window x 447 less the offset 437, plus half a pixel, gives 10.5; y is 720 - 700.5 = 19.5.
    input.HandleSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 437 + 10, 700));
    Frame();
    EXPECT_EQ(input.PointerPosition(), Vector2(10.5f, 19.5f));
    input.HandleSdlEvent(Mouse(SDL_MOUSEBUTTONUP, 437 + 10, 700));
    input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    Frame();
    // The finger's fraction spans the whole window, not the picture: 0.5 * 1280 = 640 before the
    // offset comes off. Fingers get no half-pixel shift.
    EXPECT_EQ(input.PointerPosition(), Vector2(640 - 437, 360));

    screen.FitWindow(540, 960); // a portrait window is the picture
    EXPECT_EQ(screen.Width, 540);
    EXPECT_EQ(screen.OffsetX, 0);
}

TEST_F(InputTest, FingersDriveThePrimaryPointerAndMirroredMouseIsIgnored) {
    input.SetDisplaySize(540, 960, 540, 960);
    input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
    input.HandleSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 500, 10, SDL_TOUCH_MOUSEID)); // SDL's copy
    input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f));                  // a second finger
    Frame();
    // Finger 7 landed first and leads: 0.25 * 540 = 135 and (1 - 0.75) * 960 = 240. Neither the
    // mouse copy at (500, 10) nor finger 8 moves the pointer.
    EXPECT_EQ(input.PointerPosition(), Vector2(135, 240));
    EXPECT_TRUE(input.WasPointerPressed());
    // Counts the two fingers but not the mirrored mouse.
    EXPECT_EQ(input.TouchCount(), 2);

    input.HandleSdlEvent(Finger(SDL_FINGERMOTION, 8, 0.5f, 0.5f)); // not the thumb
    input.HandleSdlEvent(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.75f));
    Frame();
    EXPECT_EQ(input.PointerPosition(), Vector2(270, 240));
    EXPECT_EQ(input.PointerDelta(), Vector2(135, 0));

    // Lifting the leading finger releases the pointer even though finger 8 is still down; that
    // finger stays in the count but doesn't take over as a held pointer.
    input.HandleSdlEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.75f));
    Frame();
    EXPECT_TRUE(input.WasPointerReleased());
    EXPECT_FALSE(input.IsPointerHeld());
    EXPECT_EQ(input.TouchCount(), 1);
}

TEST_F(InputTest, SdlKeysByScancodeRepeatsIgnoredFocusLossReleases) {
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.scancode = SDL_SCANCODE_E;
    input.HandleSdlEvent(k);
    Frame();
    EXPECT_TRUE(input.WasKeyPressed(eKey::E));
    k.key.repeat = 1;
    input.HandleSdlEvent(k);
    Frame();
    EXPECT_FALSE(input.WasKeyPressed(eKey::E)) << "auto-repeat is not a new press";
    EXPECT_TRUE(input.IsKeyHeld(eKey::E));

    SDL_Event f{};
    f.type = SDL_WINDOWEVENT;
    f.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key up is sent for E, so the focus loss itself must end the hold, and it shows as an
    // ordinary release.
    input.HandleSdlEvent(f);
    Frame();
    EXPECT_FALSE(input.IsKeyHeld(eKey::E));
    EXPECT_TRUE(input.WasKeyReleased(eKey::E));

    EXPECT_EQ(th::Input::KeyFromScancode(SDL_SCANCODE_LSHIFT), eKey::LeftShift);
    EXPECT_EQ(th::Input::KeyFromScancode(SDL_SCANCODE_R), eKey::R);
    EXPECT_EQ(th::Input::KeyFromScancode(SDL_SCANCODE_0), eKey::Digit0);
    // Keypad digits are not folded into the digit row; a scancode without a mapping gives Unknown.
    EXPECT_EQ(th::Input::KeyFromScancode(SDL_SCANCODE_KP_1), eKey::Unknown);
}

} // namespace
