#pragma once
// Holds the mesh a MeshRenderer on the same object draws in place of its primitive. The shared
// mesh is the renderer's primitive unless set; GetMesh() makes this filter's own copy on first use,
// so changing it (UVs scrolled by a panner) leaves every other object alone. Main thread only.
#include <memory>

#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace th {

class MeshFilter : public Component {
public:
    /// The mesh drawn: the one set, this filter's own copy once made, else the primitive of the
    /// MeshRenderer on this object (a box without one).
    std::shared_ptr<const Mesh> SharedMesh() const;
    void SetSharedMesh(std::shared_ptr<const Mesh> i_Mesh);
    /// This filter's own copy of the shared mesh, made on the first call; bump its Version after
    /// changing it.
    Mesh& GetMesh();

    static void Reflect(Reflector<MeshFilter>&) {}

private:
    std::shared_ptr<const Mesh> m_Shared;
    std::shared_ptr<Mesh> m_Own;
};

} // namespace th
