#include "game/camera/ObjectBounds.h"

#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace {

WorldBox LocalBounds(const th::Mesh& i_Mesh) {
    WorldBox b;
    for (const th::Vector3& v : i_Mesh.Vertices) b.Add(v);
    return b;
}

// The unit primitives never change: their boxes are worked out once.
const WorldBox& PrimitiveBounds(th::PrimitiveKind i_Kind) {
    static const std::array<WorldBox, 5> k_Boxes = [] {
        std::array<WorldBox, 5> boxes;
        for (int k = 0; k < 5; ++k)
            if (const auto& mesh = th::Mesh::Primitive(static_cast<th::PrimitiveKind>(k)))
                boxes[std::size_t(k)] = LocalBounds(*mesh);
        return boxes;
    }();
    return k_Boxes[std::min(std::size_t(i_Kind), k_Boxes.size() - 1)];
}

} // namespace

std::array<th::Vector3, 8> WorldBox::Corners() const {
    std::array<th::Vector3, 8> c;
    for (int i = 0; i < 8; ++i)
        c[std::size_t(i)] = {i & 1 ? Max.x : Min.x, i & 2 ? Max.y : Min.y, i & 4 ? Max.z : Min.z};
    return c;
}

WorldBox MeshBoundsOf(const th::GameObject& i_Root) {
    WorldBox out;
    for (const th::MeshRenderer* r : i_Root.GetComponentsInChildren<th::MeshRenderer>(true)) {
        if (!r->Enabled()) continue;
        const th::GameObject& o = r->GetGameObject();
        WorldBox local;
        if (const th::MeshFilter* filter = o.GetComponent<th::MeshFilter>()) {
            if (const auto mesh = filter->SharedMesh()) local = LocalBounds(*mesh);
        } else {
            local = PrimitiveBounds(r->Primitive);
        }
        if (local.Empty()) continue;
        const th::Matrix4& m = o.GetTransform().LocalToWorld();
        for (const th::Vector3& c : local.Corners()) out.Add(th::Vector3(m * th::Vector4(c, 1)));
    }
    return out;
}
