#pragma once
// An axis-aligned rectangle: X, Y is the bottom-left corner. Units are those of whoever made it
// (screen pixels for screen rects, origin bottom-left).
#include "platform/core/Math.h"

namespace th {

struct UiRect {
    float X = 0, Y = 0, Width = 0, Height = 0;
    Vector2 Min() const { return {X, Y}; }
    Vector2 Max() const { return {X + Width, Y + Height}; }
    Vector2 Size() const { return {Width, Height}; }
    Vector2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
    /// Edges included, so a tap on a shared border hits the topmost of both.
    bool Contains(Vector2 i_P) const {
        return i_P.x >= X && i_P.x <= X + Width && i_P.y >= Y && i_P.y <= Y + Height;
    }
    bool operator==(const UiRect&) const = default;
};

} // namespace th
