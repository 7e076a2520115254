#pragma once
// One frame's sampled input: what the input system hands the game for a frame, what a recording
// stores per frame and what a replay feeds back in place of the real input.
#include <array>
#include <cstddef>

#include "platform/core/Math.h"
#include "platform/core/ScreenInsets.h"
#include "platform/input/Key.h"

namespace th {

struct InputFrame {
    static constexpr std::size_t k_KeyCount = static_cast<std::size_t>(eKey::Count);
    using KeyStates = std::array<bool, k_KeyCount>;

    /// Real seconds of the frame (what Engine::Step was given).
    float Seconds = 0;
    /// Size of the screen in pixels and its density while the frame ran: the UI lays out by it.
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    float ScreenDpi = 0;
    /// The screen's safe-area insets, pixels: the HUD lays out inside them.
    ScreenInsets SafeArea;

    /// Primary pointer, screen pixels, origin bottom-left.
    Vector2 Position{0, 0};
    /// Down at the end of the sampled events.
    bool Held = false;
    /// Went down, or up, since the previous frame (both in a frame that holds a whole tap).
    bool Pressed = false;
    bool Released = false;
    /// Fingers on the screen (the held left mouse button counts as one).
    int TouchCount = 0;

    KeyStates KeyHeld{};
    KeyStates KeyPressed{};
    KeyStates KeyReleased{};

    bool operator==(const InputFrame&) const = default;
};

} // namespace th
