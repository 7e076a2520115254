#pragma once
// A rectangle of texels: columns [X, X + Width), rows [Y, Y + Height). Empty when either side is 0.

namespace th {

struct TexelRect {
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool Empty() const { return Width <= 0 || Height <= 0; }
    bool Contains(int i_X, int i_Y) const {
        return i_X >= X && i_X < X + Width && i_Y >= Y && i_Y < Y + Height;
    }
    constexpr bool operator==(const TexelRect&) const = default;
};

} // namespace th
