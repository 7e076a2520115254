// Mesh filters: the renderer's primitive shared until a filter takes its own copy, which then
// changes alone; the primitives carry texture coordinates.
#include "platform/render/MeshFilter.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"

TEST(MeshFilterTest, SharesThePrimitiveUntilItsOwnCopyIsTakenThenChangesAlone) {
    th::Engine e;
    th::GameObject* a = e.CreateObject("A");
    a->AddComponent<th::MeshRenderer>()->Primitive = th::PrimitiveKind::ePlane;
    auto* fa = a->AddComponent<th::MeshFilter>();
    th::GameObject* b = e.CreateObject("B");
    b->AddComponent<th::MeshRenderer>()->Primitive = th::PrimitiveKind::ePlane;
    auto* fb = b->AddComponent<th::MeshFilter>();
    const auto& plane = th::Mesh::Primitive(th::PrimitiveKind::ePlane);
    // These compare pointers, not contents: both filters must hand out the very same plane object.
    EXPECT_EQ(fa->SharedMesh(), plane);
    EXPECT_EQ(fb->SharedMesh(), plane);

    // GetMesh is the call that makes the private copy. From here on SharedMesh of this filter
    // returns that copy too, so both calls see the edit below.
    th::Mesh& own = fa->GetMesh();
    own.Uvs[0] += th::Vector2(0.25f, 0);
    EXPECT_EQ(&fa->GetMesh(), &own); // one copy, kept
    EXPECT_EQ(fa->SharedMesh().get(), &own);
    EXPECT_FLOAT_EQ(plane->Uvs[0].x, 0); // the primitive and the other filter are untouched
    EXPECT_EQ(fb->SharedMesh(), plane);

    EXPECT_EQ(e.CreateObject("C")->AddComponent<th::MeshFilter>()->SharedMesh(),
              th::Mesh::Primitive(th::PrimitiveKind::eBox)); // no renderer: a box
}

TEST(MeshFilterTest, EveryPrimitiveIsAValidMeshWithTextureCoordinates) {
    for (th::PrimitiveKind k :
         {th::PrimitiveKind::eBox, th::PrimitiveKind::eSphere, th::PrimitiveKind::eCapsule,
          th::PrimitiveKind::eCylinder, th::PrimitiveKind::ePlane}) {
        const th::Mesh& m = *th::Mesh::Primitive(k);
        EXPECT_TRUE(m.IsValid()) << static_cast<int>(k);
        EXPECT_FALSE(m.Indices.empty());
        // The two bounds start at the wrong ends so that the UVs have to pull them to exactly 0
        // and 1. A mesh without UVs would leave lo at 1 and hi at 0 and fail.
        float lo = 1, hi = 0;
        for (const th::Vector2& uv : m.Uvs) {
            lo = std::min({lo, uv.x, uv.y});
            hi = std::max({hi, uv.x, uv.y});
        }
        EXPECT_FLOAT_EQ(lo, 0);
        EXPECT_FLOAT_EQ(hi, 1);
    }
    // This is a copy by value, so dropping its last UV cannot damage the shared plane. One missing
    // entry is enough to make the mesh invalid.
    th::Mesh broken = *th::Mesh::Primitive(th::PrimitiveKind::ePlane);
    broken.Uvs.pop_back();
    EXPECT_FALSE(broken.IsValid());
}
