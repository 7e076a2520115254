#pragma once

namespace th {

/// Pixels kept clear at each edge of the screen (a notch, rounded corners, a home bar).
struct ScreenInsets {
    int Top = 0;
    int Bottom = 0;
    int Left = 0;
    int Right = 0;
    bool operator==(const ScreenInsets&) const = default;
};

} // namespace th
