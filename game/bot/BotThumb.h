#pragma once
// The bot's thumb: turns "steer this way" into touches on the HUD's touch area in either steering
// scheme, and taps buttons. Its one way to act is the input injection interface.
//
// Joystick: the thumb goes down on the touch point and sits a fixed distance from it in the
// steering direction. Drag: the thumb goes down behind the touch point and keeps moving a few
// pixels a frame in the steering direction (every move is a drag step), going down again behind
// the point when it nears the edge of its room. Main thread only.
#include "game/bot/GameSnapshot.h"
#include "platform/core/Math.h"
#include "platform/input/InputInjector.h"

class BotThumb {
public:
    /// Pixels from the touch point the joystick thumb sits at.
    static constexpr float k_JoystickReach = 40;
    /// Pixels a dragging thumb moves per frame, and its first move (past the UI's drag threshold).
    static constexpr float k_DragStep = 8;
    static constexpr float k_DragStart = 14;

    explicit BotThumb(th::InputInjector& i_Input) : m_Input(i_Input) {}

    /// Steers along i_Direction in screen axes (x right, y up; need not be unit length). Lifts and
    /// does nothing when the snapshot has no touch point.
    void Steer(const GameSnapshot& i_S, th::Vector2 i_Direction);
    /// Lifts the thumb: the cleaner stops.
    void Lift();
    /// Taps a screen point (lifting the thumb first).
    void Tap(th::Vector2 i_Point);
    bool IsDown() const { return m_Input.IsPointerDown(); }

private:
    th::InputInjector& m_Input;
    th::Vector2 m_Anchor{0, 0};
    int m_Scheme = -1;
    bool m_Dragging = false;
};
