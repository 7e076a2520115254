/*
 * Resolves the mesh a filter draws and copies it on first write; after GetMesh has copied,
 * m_Shared and m_Own point at the same object, so edits made through it show in SharedMesh.
 */
#include "platform/render/MeshFilter.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace th {

std::shared_ptr<const Mesh> MeshFilter::SharedMesh() const {
    if (m_Shared) return m_Shared;
    const MeshRenderer* renderer = GetGameObject().GetComponent<MeshRenderer>();
    return Mesh::Primitive(renderer ? renderer->Primitive : PrimitiveKind::eBox);
}

void MeshFilter::SetSharedMesh(std::shared_ptr<const Mesh> i_Mesh) {
    m_Shared = std::move(i_Mesh);
    m_Own.reset();
}

Mesh& MeshFilter::GetMesh() {
    if (!m_Own) {
        m_Own = std::make_shared<Mesh>(*SharedMesh());
        m_Shared = m_Own;
    }
    return *m_Own;
}

} // namespace th
