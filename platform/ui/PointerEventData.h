#pragma once
// What a pointer handler is told: where the pointer is and where it went down, in screen pixels
// with the origin at the bottom-left.
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace th {

struct PointerEventData {
    /// 0 for the primary pointer (the thumb, or the mouse).
    int PointerId = 0;
    Vector2 Position{0, 0};
    /// Movement since the previous pointer sample.
    Vector2 Delta{0, 0};
    Vector2 PressPosition{0, 0};
    /// A drag has begun (it passed the drag threshold) and has not ended.
    bool Dragging = false;
    /// The topmost pointer-taking element under the pointer at this event, if any.
    Ref<GameObject> Hit;
    /// The object whose handler took the press.
    Ref<GameObject> PointerPress;
    /// The object whose handler takes the drag.
    Ref<GameObject> PointerDrag;
};

} // namespace th
