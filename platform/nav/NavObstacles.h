#pragma once
// Obstacle outlines from the physics colliders of a scene, for building a NavGrid.
#include <vector>

#include "platform/nav/NavObstacle.h"

namespace th {

class Collider;
class Engine;

class NavObstacles {
public:
    /// The collider's outline where it stands now: the hull of a box's corners, a sphere's centre,
    /// a capsule's cap centres, each with its (scaled) radius and height range.
    static NavObstacle Of(const Collider& i_Collider);
    /// Whether a walker has to go around the collider: a solid one (not a trigger), enabled on an
    /// active object, and static or on a kinematic body (dynamic bodies can be pushed or fall).
    static bool IsFixed(const Collider& i_Collider);
    /// The outlines of every fixed collider of the loaded scenes, in scene order.
    static std::vector<NavObstacle> FixedIn(const Engine& i_Engine);
};

} // namespace th
