#pragma once
// Rectangles on the screen, for tests of what shows where.
#include <cstdio>
#include <string>

#include "platform/ui/UiRect.h"

namespace th::test {

/// The two share more than an edge.
inline bool Overlap(const UiRect& i_A, const UiRect& i_B) {
    return i_A.X < i_B.Max().x && i_B.X < i_A.Max().x && i_A.Y < i_B.Max().y && i_B.Y < i_A.Max().y;
}

/// i_Inner lies within i_Outer grown by i_Slack on every side.
inline bool Inside(const UiRect& i_Inner, const UiRect& i_Outer, float i_Slack = 0) {
    return i_Inner.X >= i_Outer.X - i_Slack && i_Inner.Y >= i_Outer.Y - i_Slack &&
           i_Inner.Max().x <= i_Outer.Max().x + i_Slack && i_Inner.Max().y <= i_Outer.Max().y + i_Slack;
}

inline std::string RectText(const UiRect& i_R) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.0f..%.0f x %.0f..%.0f]", i_R.X, i_R.Max().x, i_R.Y, i_R.Max().y);
    return buf;
}

} // namespace th::test
