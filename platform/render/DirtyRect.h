#pragma once
// A changed region of a texture, in texels (row 0 at the bottom), so only it is uploaded again.
#include <algorithm>

namespace th {

struct DirtyRect {
    int x = 0, y = 0, w = 0, h = 0;

    bool Empty() const { return w <= 0 || h <= 0; }
    /// Grows this rectangle to cover i_Other as well.
    void Include(const DirtyRect& i_Other) {
        if (i_Other.Empty()) return;
        if (Empty()) {
            *this = i_Other;
            return;
        }
        const int x1 = std::max(x + w, i_Other.x + i_Other.w), y1 = std::max(y + h, i_Other.y + i_Other.h);
        x = std::min(x, i_Other.x);
        y = std::min(y, i_Other.y);
        w = x1 - x;
        h = y1 - y;
    }
    /// This rectangle cut to a width × height image.
    DirtyRect ClippedTo(int i_Width, int i_Height) const {
        DirtyRect r;
        r.x = std::clamp(x, 0, i_Width);
        r.y = std::clamp(y, 0, i_Height);
        r.w = std::clamp(x + w, 0, i_Width) - r.x;
        r.h = std::clamp(y + h, 0, i_Height) - r.y;
        return r;
    }
};

} // namespace th
