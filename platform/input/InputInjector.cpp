/*
 * Keeps the thumb's last position and down flag and forwards each change to Input at once.
 */
#include "platform/input/InputInjector.h"

#include "platform/input/Input.h"

namespace th {

void InputInjector::PointerDown(Vector2 i_Position) {
    m_Position = i_Position;
    m_Down = true;
    m_Input.InjectPointer(m_Position, true);
}

void InputInjector::PointerMove(Vector2 i_Position) {
    m_Position = i_Position;
    // Handing on the current m_Down keeps a move from pressing or lifting the thumb.
    m_Input.InjectPointer(m_Position, m_Down);
}

void InputInjector::PointerUp() {
    m_Down = false;
    m_Input.InjectPointer(m_Position, false);
}

void InputInjector::Tap(Vector2 i_Position) {
    // Input latches a press only on a change from up to down, so a thumb still held would yield no
    // new press.
    if (m_Down) PointerUp();
    PointerDown(i_Position);
    PointerUp();
}

void InputInjector::KeyDown(eKey i_Key) { m_Input.InjectKey(i_Key, true); }
void InputInjector::KeyUp(eKey i_Key) { m_Input.InjectKey(i_Key, false); }

void InputInjector::KeyTap(eKey i_Key) {
    KeyDown(i_Key);
    KeyUp(i_Key);
}

} // namespace th
