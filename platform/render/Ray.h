#pragma once
// A half line in world space: the thing a camera shoots through a screen point.
#include "platform/core/Math.h"

namespace th {

struct Ray {
    Vector3 Origin{0, 0, 0};
    Vector3 Direction{0, 0, 1}; // unit length
    Vector3 GetPoint(float i_Distance) const { return Origin + Direction * i_Distance; }
};

} // namespace th
