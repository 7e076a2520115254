#pragma once
// What a collider blocks, seen from above: a convex outline on the floor plane (world x and z),
// widened by a radius, over a height range. A box gives the hull of its eight corners, a sphere a
// point with its radius, a capsule the segment between its cap centres with its radius.
#include <vector>

#include "platform/core/Math.h"

namespace th {

struct NavObstacle {
    /// Convex outline in world (x, z), counter-clockwise; one point or two for a circle or a stadium.
    std::vector<Vector2> Hull;
    /// Metres around the outline that are blocked too.
    float Radius = 0;
    /// World heights the obstacle spans.
    float MinY = 0;
    float MaxY = 0;

    bool operator==(const NavObstacle&) const = default;
};

} // namespace th
