#pragma once
// World boxes around what a scene object draws, for keeping it in the camera's view. Main thread.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace th {
class GameObject;
class MeshRenderer;
} // namespace th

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

/// MeshBoundsOf, frame after frame for the same objects: each subtree's renderers and their meshes'
/// boxes are looked for again only when its objects or their components change (a part put in or
/// taken out), which a walk of the objects alone tells.
class MeshBoundsCache {
public:
    WorldBox Of(const th::GameObject& i_Root);
    void Clear() { m_Entries.clear(); }

private:
    struct Entry {
        std::uint64_t Stamp = 0;
        std::vector<std::pair<th::Ref<const th::MeshRenderer>, WorldBox>> Parts;
    };
    std::unordered_map<const th::GameObject*, Entry> m_Entries;
};
