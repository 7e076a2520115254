#pragma once
// The one way a bot or a test acts as the player: a thumb on the screen and keys on the keyboard,
// fed into the input system exactly where the window's events go. The game sees the result at the
// next frame's sample, as it would see a real touch, and a recording stores it like one.
// Holds a reference to the input system, which must outlive it. Main thread only.
#include "platform/core/Math.h"
#include "platform/input/Key.h"

namespace th {

class Input;

class InputInjector {
public:
    explicit InputInjector(Input& i_Input) : m_Input(i_Input) {}

    /// Puts the thumb down at a screen position: pixels, origin bottom-left.
    void PointerDown(Vector2 i_Position);
    /// Moves the thumb, held or not.
    void PointerMove(Vector2 i_Position);
    /// Lifts the thumb where it is.
    void PointerUp();
    /// Down and up at a position before the next sample: the next frame sees a whole tap. A held
    /// thumb is lifted first.
    void Tap(Vector2 i_Position);

    void KeyDown(eKey i_Key);
    void KeyUp(eKey i_Key);
    /// Down and up before the next sample.
    void KeyTap(eKey i_Key);

    bool IsPointerDown() const { return m_Down; }
    Vector2 PointerPosition() const { return m_Position; }

private:
    Input& m_Input;
    Vector2 m_Position{0, 0};
    bool m_Down = false;
};

} // namespace th
