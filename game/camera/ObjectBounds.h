#pragma once
// World boxes around what a scene object draws, for keeping it in the camera's view. Main thread.
#include <array>

#include "platform/core/Math.h"

namespace th {
class GameObject;
}

struct WorldBox {
    th::Vector3 Min{1e30f};
    th::Vector3 Max{-1e30f};

    bool Empty() const { return Min.x > Max.x; }
    void Add(const th::Vector3& i_P) {
        Min = glm::min(Min, i_P);
        Max = glm::max(Max, i_P);
    }
    void Add(const WorldBox& i_B) {
        if (i_B.Empty()) return;
        Add(i_B.Min);
        Add(i_B.Max);
    }
    std::array<th::Vector3, 8> Corners() const;
};

/// The box around every enabled mesh renderer in i_Root's subtree, inactive parts included (a
/// marker that shows later is in view from the start). Empty when there is none.
WorldBox MeshBoundsOf(const th::GameObject& i_Root);
