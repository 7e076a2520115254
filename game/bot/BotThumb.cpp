#include "game/bot/BotThumb.h"

#include <algorithm>

void BotThumb::Steer(const GameSnapshot& i_S, th::Vector2 i_Direction) {
    const float len = glm::length(i_Direction);
    if (i_S.TouchRadius <= 0 || len < 1e-6f) {
        Lift();
        return;
    }
    const th::Vector2 dir = i_Direction / len;
    if (IsDown() && m_Scheme != i_S.InputMethod) Lift();
    m_Scheme = i_S.InputMethod;
    if (i_S.InputMethod == 0) { // joystick: the direction is measured from where the touch began
        if (!IsDown()) {
            m_Anchor = i_S.TouchPoint;
            m_Input.PointerDown(m_Anchor);
            return;
        }
        m_Input.PointerMove(m_Anchor + dir * std::min(k_JoystickReach, i_S.TouchRadius));
        return;
    }
    // Drag: the direction is the latest step's, so the thumb keeps moving.
    const float room = i_S.TouchRadius * 0.9f;
    if (!IsDown()) {
        m_Input.PointerDown(i_S.TouchPoint - dir * std::max(0.f, room - k_DragStart));
        m_Dragging = false;
        return;
    }
    const th::Vector2 next = m_Input.PointerPosition() + dir * (m_Dragging ? k_DragStep : k_DragStart);
    m_Dragging = true;
    if (glm::length(next - i_S.TouchPoint) > room) {
        Lift(); // down again behind the point next frame; the game keeps the last direction
        return;
    }
    m_Input.PointerMove(next);
}

void BotThumb::Lift() {
    if (IsDown()) m_Input.PointerUp();
    m_Dragging = false;
}

void BotThumb::Tap(th::Vector2 i_Point) {
    m_Dragging = false;
    m_Input.Tap(i_Point);
}
