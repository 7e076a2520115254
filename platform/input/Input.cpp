#include "platform/input/Input.h"

#include <algorithm>

#include <SDL2/SDL_touch.h>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplay.h"

namespace th {

Input::Input(Engine* i_Engine) : m_Engine(i_Engine ? i_Engine : Engine::Current()) {}

void Input::SetDisplaySize(int i_WidthPoints, int i_HeightPoints, int i_WidthPixels, int i_HeightPixels) {
    // One size that is zero or negative turns the whole override off, so a zero point size given
    // here never becomes the divisor in FromSdlPoint.
    m_HasDisplaySize = i_WidthPoints > 0 && i_HeightPoints > 0 && i_WidthPixels > 0 && i_HeightPixels > 0;
    m_Points = {float(i_WidthPoints), float(i_HeightPoints)};
    m_Pixels = {float(i_WidthPixels), float(i_HeightPixels)};
}

// The size set by SetDisplaySize wins, then the engine's Screen system, then the values of a
// default Screen.
Vector2 Input::PixelSize() const {
    if (m_HasDisplaySize) return m_Pixels;
    if (m_Engine)
        if (const Screen* s = m_Engine->FindSystem<Screen>()) return {float(s->Width), float(s->Height)};
    const Screen defaults;
    return {float(defaults.Width), float(defaults.Height)};
}

Vector2 Input::PointSize() const { return m_HasDisplaySize ? m_Points : PixelSize(); }

const Screen* Input::Letterbox() const {
    const Screen* s = m_Engine ? m_Engine->FindSystem<Screen>() : nullptr;
    return !m_HasDisplaySize && s && s->WindowWidth > 0 && s->WindowHeight > 0 ? s : nullptr;
}

// Window pixels from the top-left to the picture's pixels from its bottom-left: flipped, and less
// the letterbox bar where a landscape window shows the portrait play in its middle.
Vector2 Input::ToPicture(Vector2 i_Window) const {
    if (const Screen* s = Letterbox())
        return {i_Window.x - float(s->OffsetX), float(s->WindowHeight) - i_Window.y - float(s->OffsetY)};
    return {i_Window.x, PixelSize().y - i_Window.y};
}

// SDL reports the mouse as integer pixel indices from the top-left: take the pixel's centre, so
// the top row maps to H - 0.5 and the bottom row to 0.5.
Vector2 Input::FromSdlPoint(float i_X, float i_Y) const {
    const Vector2 px = PixelSize();
    const Vector2 pt = PointSize();
    const Vector2 scale{px.x / pt.x, px.y / pt.y};
    return ToPicture({(i_X + 0.5f) * scale.x, (i_Y + 0.5f) * scale.y});
}

// Fingers come normalised to [0, 1] of the window from the top-left.
Vector2 Input::FromSdlNormalized(float i_X, float i_Y) const {
    const Screen* s = Letterbox();
    const Vector2 window = s ? Vector2(float(s->WindowWidth), float(s->WindowHeight)) : PixelSize();
    return ToPicture({i_X * window.x, i_Y * window.y});
}

void Input::SetRawPointer(Vector2 i_Position, bool i_Down) {
    m_RawPosition = i_Position;
    // Only a change of state sets a latch, so a repeated down at a new position is just a move.
    // Down and up between two samples leave both latches set with m_RawDown false: the frame
    // reports Pressed and Released but not Held.
    if (i_Down && !m_RawDown) m_LatchPressed = true;
    if (!i_Down && m_RawDown) m_LatchReleased = true;
    m_RawDown = i_Down;
}

void Input::InjectPointer(Vector2 i_Position, bool i_Down) {
    m_MouseDown = i_Down;
    SetRawPointer(i_Position, i_Down);
}

void Input::InjectKey(eKey i_Key, bool i_Down) {
    const std::size_t k = Index(i_Key);
    // The index is checked before it reaches the key arrays; Unknown is dropped too, so unmapped
    // scancodes change nothing.
    if (i_Key == eKey::Unknown || k >= k_KeyCount) return;
    if (i_Down && !m_RawKeys[k]) m_LatchKeyPressed[k] = true;
    if (!i_Down && m_RawKeys[k]) m_LatchKeyReleased[k] = true;
    m_RawKeys[k] = i_Down;
}

void Input::HandleSdlEvent(const SDL_Event& i_Event) {
    switch (i_Event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL mirrors touches as mouse events; the finger events already carry them.
            if (i_Event.button.which == SDL_TOUCH_MOUSEID || i_Event.button.button != SDL_BUTTON_LEFT) return;
            m_MouseDown = i_Event.type == SDL_MOUSEBUTTONDOWN;
            // While a finger is the primary pointer, mouse buttons and motion leave the raw
            // pointer alone.
            if (m_PrimaryFinger < 0)
                SetRawPointer(FromSdlPoint(float(i_Event.button.x), float(i_Event.button.y)), m_MouseDown);
            return;
        }
        case SDL_MOUSEMOTION:
            if (i_Event.motion.which == SDL_TOUCH_MOUSEID || m_PrimaryFinger >= 0) return;
            // Passing the current m_RawDown back makes this a pure move that latches no press or
            // release.
            SetRawPointer(FromSdlPoint(float(i_Event.motion.x), float(i_Event.motion.y)), m_RawDown);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = i_Event.tfinger;
            if (f.touchId == SDL_MOUSE_TOUCHID) return; // the mouse mirrored as a finger
            const std::int64_t id = std::int64_t(f.fingerId);
            auto it = std::find(m_Fingers.begin(), m_Fingers.end(), id);
            // An id is listed once however often its down event arrives, because the length of
            // this list becomes TouchCount.
            if (i_Event.type == SDL_FINGERDOWN && it == m_Fingers.end()) m_Fingers.push_back(id);
            if (i_Event.type == SDL_FINGERUP && it != m_Fingers.end()) m_Fingers.erase(it);
            // The first finger down is the thumb until it lifts; other fingers only count.
            if (i_Event.type == SDL_FINGERDOWN && m_PrimaryFinger < 0) m_PrimaryFinger = id;
            // When the primary finger lifts, one still on the screen does not take over: its
            // motion stops here, and only the next finger down becomes primary.
            if (id != m_PrimaryFinger) return;
            const bool down = i_Event.type != SDL_FINGERUP;
            SetRawPointer(FromSdlNormalized(f.x, f.y), down);
            // Cleared only after the release has been passed on, since the id check above would
            // otherwise reject this event.
            if (!down) m_PrimaryFinger = -1;
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (i_Event.key.repeat) return;
            InjectKey(KeyFromScancode(i_Event.key.keysym.scancode), i_Event.type == SDL_KEYDOWN);
            return;
        case SDL_WINDOWEVENT:
            // A focus loss swallows the key-up events: release everything so no key sticks.
            if (i_Event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys that are already up latch nothing, so only those held at that moment show
                // as released in the next frame.
                for (std::size_t k = 1; k < k_KeyCount; ++k) InjectKey(static_cast<eKey>(k), false);
            }
            return;
        default: return;
    }
}

// The raw state as the feeds left it becomes a frame's view; the latches start over.
InputFrame Input::SampleRaw(float i_Seconds) {
    InputFrame f;
    f.Seconds = i_Seconds;
    const Screen defaults;
    const Screen* screen = m_Engine ? m_Engine->FindSystem<Screen>() : nullptr;
    if (!screen) screen = &defaults;
    f.ScreenWidth = screen->Width;
    f.ScreenHeight = screen->Height;
    f.ScreenDpi = screen->Dpi;
    f.SafeArea = screen->SafeArea;
    f.Position = m_RawPosition;
    f.Held = m_RawDown;
    f.Pressed = m_LatchPressed;
    f.Released = m_LatchReleased;
    const int fingers = int(m_Fingers.size());
    f.TouchCount = fingers > 0 ? fingers : (m_RawDown ? 1 : 0);
    m_LatchPressed = m_LatchReleased = false;

    f.KeyHeld = m_RawKeys;
    f.KeyPressed = m_LatchKeyPressed;
    f.KeyReleased = m_LatchKeyReleased;
    m_LatchKeyPressed.fill(false);
    m_LatchKeyReleased.fill(false);
    return f;
}

// The UI lays out by the screen size, so a replay runs on the screen it was recorded on.
void Input::ApplyReplayedScreen(const InputFrame& i_Frame) {
    if (!m_Engine) return;
    Screen& screen = m_Engine->GetOrAddSystem<Screen>();
    screen.Width = i_Frame.ScreenWidth;
    screen.Height = i_Frame.ScreenHeight;
    screen.Dpi = i_Frame.ScreenDpi;
    screen.SafeArea = i_Frame.SafeArea;
}

void Input::OnFrameBegin(float i_UnscaledDeltaTime) {
    // Read before m_Frame is overwritten. The delta is not part of InputFrame, so it is worked out
    // afresh for replayed frames as well.
    const Vector2 previous = m_Frame.Position;
    // The feeds are drained either way, so nothing pressed during a replay leaks out after it.
    InputFrame sampled = SampleRaw(i_UnscaledDeltaTime);
    if (m_Replay) {
        sampled = m_Replay->Take();
        ApplyReplayedScreen(sampled);
    }
    m_Frame = sampled;
    m_Delta = m_Frame.Position - previous;
    // Comes after the replay step, so a recorder attached during a replay stores the replayed
    // frames.
    if (m_Recorder) m_Recorder->Write(m_Frame);
}

eKey Input::KeyFromScancode(SDL_Scancode i_Code) {
    // The three range mappings need eKey to list A to Z, Digit1 to Digit9 and F1 to F12 without
    // gaps in SDL's order: SDL_SCANCODE_C lies 2 past A and yields eKey::A + 2. SDL puts 0 after
    // 9, so that digit is handled in the switch.
    if (i_Code >= SDL_SCANCODE_A && i_Code <= SDL_SCANCODE_Z)
        return static_cast<eKey>(int(eKey::A) + (i_Code - SDL_SCANCODE_A));
    if (i_Code >= SDL_SCANCODE_1 && i_Code <= SDL_SCANCODE_9)
        return static_cast<eKey>(int(eKey::Digit1) + (i_Code - SDL_SCANCODE_1));
    if (i_Code >= SDL_SCANCODE_F1 && i_Code <= SDL_SCANCODE_F12)
        return static_cast<eKey>(int(eKey::F1) + (i_Code - SDL_SCANCODE_F1));
    switch (i_Code) {
        case SDL_SCANCODE_0: return eKey::Digit0;
        case SDL_SCANCODE_SPACE: return eKey::Space;
        case SDL_SCANCODE_RETURN: return eKey::Return;
        case SDL_SCANCODE_ESCAPE: return eKey::Escape;
        case SDL_SCANCODE_BACKSPACE: return eKey::Backspace;
        case SDL_SCANCODE_TAB: return eKey::Tab;
        case SDL_SCANCODE_LSHIFT: return eKey::LeftShift;
        case SDL_SCANCODE_RSHIFT: return eKey::RightShift;
        case SDL_SCANCODE_LCTRL: return eKey::LeftCtrl;
        case SDL_SCANCODE_RCTRL: return eKey::RightCtrl;
        case SDL_SCANCODE_LALT: return eKey::LeftAlt;
        case SDL_SCANCODE_RALT: return eKey::RightAlt;
        case SDL_SCANCODE_LEFT: return eKey::Left;
        case SDL_SCANCODE_RIGHT: return eKey::Right;
        case SDL_SCANCODE_UP: return eKey::Up;
        case SDL_SCANCODE_DOWN: return eKey::Down;
        default: return eKey::Unknown;
    }
}

} // namespace th
