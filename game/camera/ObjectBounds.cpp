/*
 * Turns the meshes drawn under a scene object into one world-aligned box. Each renderer's mesh is
 * first reduced to a box in its own space, then that box's eight corners are carried through the
 * object's current matrix and merged. The one-shot path measures the meshes on every call, while
 * the cache keeps the local boxes per root and redoes only the corner step until the subtree's
 * stamp changes.
 */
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
    // A kind past the fifth falls back to the last box instead of reading outside the array.
    return k_Boxes[std::min(std::size_t(i_Kind), k_Boxes.size() - 1)];
}

} // namespace

std::array<th::Vector3, 8> WorldBox::Corners() const {
    std::array<th::Vector3, 8> c;
    // Each bit of i picks Max over Min on one axis: 5 is binary 101, so it gives Max.x, Min.y,
    // Max.z.
    for (int i = 0; i < 8; ++i)
        c[std::size_t(i)] = {i & 1 ? Max.x : Min.x, i & 2 ? Max.y : Min.y, i & 4 ? Max.z : Min.z};
    return c;
}

namespace {

// The mesh's own box: its filter's mesh, else the renderer's primitive.
WorldBox LocalBoundsOf(const th::MeshRenderer& i_R) {
    if (const th::MeshFilter* filter = i_R.GetGameObject().GetComponent<th::MeshFilter>()) {
        const auto mesh = filter->SharedMesh();
        return mesh ? LocalBounds(*mesh) : WorldBox{};
    }
    return PrimitiveBounds(i_R.Primitive);
}

void AddBox(const th::MeshRenderer& i_R, const WorldBox& i_Local, WorldBox& io_Box) {
    // An empty box still holds its 1e30 sentinels, so its corners would blow up the result.
    // Enabled is read here on every call because switching a renderer off leaves the stamp as it
    // was.
    if (!i_R.Enabled() || i_R.IsDestroyRequested() || i_Local.Empty()) return;
    const th::Matrix4& m = i_R.GetGameObject().GetTransform().LocalToWorld();
    for (const th::Vector3& p : i_Local.Corners()) io_Box.Add(th::Vector3(m * th::Vector4(p, 1)));
}

// The subtree's objects and how many components each holds, folded into one number.
void Stamp(const th::GameObject& i_O, std::uint64_t& io_Stamp) {
    io_Stamp = (io_Stamp ^ std::uint64_t(reinterpret_cast<std::uintptr_t>(&i_O))) * 0x100000001B3ull;
    io_Stamp = (io_Stamp ^ i_O.Components().size()) * 0x100000001B3ull;
    for (std::size_t i = 0; i < i_O.ChildCount(); ++i) Stamp(*i_O.Child(i), io_Stamp);
}

} // namespace

WorldBox MeshBoundsOf(const th::GameObject& i_Root) {
    WorldBox out;
    for (const th::MeshRenderer* r : i_Root.GetComponentsInChildren<th::MeshRenderer>(true))
        AddBox(*r, LocalBoundsOf(*r), out);
    return out;
}

WorldBox MeshBoundsCache::Of(const th::GameObject& i_Root) {
    std::uint64_t stamp = 0xCBF29CE484222325ull;
    Stamp(i_Root, stamp);
    Entry& e = m_Entries[&i_Root];
    // A new entry has no parts, so it is always filled; a subtree without renderers is searched
    // again on each call.
    if (e.Stamp != stamp || e.Parts.empty()) {
        e.Stamp = stamp;
        e.Parts.clear();
        for (const th::MeshRenderer* r : i_Root.GetComponentsInChildren<th::MeshRenderer>(true))
            e.Parts.emplace_back(r, LocalBoundsOf(*r));
    }
    WorldBox out;
    for (const auto& [renderer, local] : e.Parts)
        if (const th::MeshRenderer* r = renderer.Get()) AddBox(*r, local, out);
    return out;
}
