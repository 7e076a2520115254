#pragma once
// Keyboard keys the game and its development shortcuts read, by physical position (scancode), so
// the shortcuts stay put on any keyboard layout.
#include <string_view>

namespace th {

enum class eKey {
    Unknown = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    Left,
    Right,
    Up,
    Down,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

/// The key's name as input recordings spell it ("A", "Digit1", "Space", "F12"); "Unknown" for
/// eKey::Unknown and out-of-range values.
std::string_view KeyName(eKey i_Key);
/// The key of that name, or eKey::Unknown when no key has it.
eKey KeyFromName(std::string_view i_Name);

} // namespace th
