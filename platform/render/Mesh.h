#pragma once
// Triangle mesh data on the CPU: positions, normals and texture coordinates per vertex, three
// indices per triangle. The renderer uploads a mesh when it first draws it and again whenever its
// Version changes. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/PrimitiveKind.h"

namespace th {

struct Mesh {
    std::vector<Vector3> Vertices;
    std::vector<Vector3> Normals; // one per vertex
    std::vector<Vector2> Uvs;     // one per vertex; (0, 0) is the texture's bottom-left
    std::vector<std::uint32_t> Indices;
    /// Bump after changing the mesh so the renderer uploads it again.
    std::uint32_t Version = 1;

    /// Largest distance of a vertex from the origin, metres.
    float BoundingRadius() const;
    /// True when every index names a vertex and normals and UVs match the vertex count.
    bool IsValid() const;

    /// The shared unit mesh of a primitive (never changed; copy it to change it).
    static const std::shared_ptr<const Mesh>& Primitive(PrimitiveKind i_Kind);
};

} // namespace th
