/*
 * Looks render components up by name in the type registry and uses their entries to fill fields
 * from JSON and to copy one component to another. The registry is shared by the whole process, so
 * registering comes first and may be repeated, while the components belong to the test's own
 * engine. Read changes an existing component, and refused input surfaces as an AssetError.
 */
#include <gtest/gtest.h>

#include "platform/assets/Reflection.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTypes.h"

using namespace th;

TEST(RenderTypes, RegisteredComponentsReadAndCopyTheirFields) {
    RegisterRenderTypes();
    RegisterRenderTypes(); // idempotent
    for (const char* name : {"MeshRenderer", "Camera", "Light", "LineRenderer", "ParticleSystem"})
        EXPECT_NE(TypeRegistry::Instance().Find(name), nullptr) << name;

    Engine e;
    const TypeInfo* info = TypeRegistry::Instance().Find("MeshRenderer");
    // Has to be an ASSERT, because info is dereferenced below.
    ASSERT_NE(info, nullptr);
    auto* mr = e.CreateObject("Dumpster")->AddComponent<MeshRenderer>();
    LoadContext ctx("templates/Test.json", nullptr);
    info->Read(*mr, Json::parse(R"({"Primitive": "Cylinder", "CastShadows": false,
                                    "Material": {"Color": [1, 0, 0, 1], "Unlit": true, "TextureScale": [4, 4]}})"),
               ctx, {});
    EXPECT_EQ(mr->Primitive, PrimitiveKind::eCylinder);
    EXPECT_FALSE(mr->CastShadows);
    EXPECT_EQ(mr->GetMaterial().Color, Color::Red());
    EXPECT_TRUE(mr->GetMaterial().Unlit);
    EXPECT_EQ(mr->GetMaterial().TextureScale, Vector2(4, 4));

    // A clone shares the image and owns its own material.
    mr->GetMaterial().Texture = std::make_shared<Image2D>();
    auto* copy = e.CreateObject("Copy")->AddComponent<MeshRenderer>();
    CloneContext clone;
    info->Copy(*mr, *copy, clone);
    EXPECT_EQ(copy->GetMaterial().Texture, mr->GetMaterial().Texture);
    // Changing the copy's colour must leave the source red, which proves the material itself was
    // not shared along with the image.
    copy->GetMaterial().Color = Color::Blue();
    EXPECT_EQ(mr->GetMaterial().Color, Color::Red());

    try {
        info->Read(*mr, Json::parse(R"({"Material": {"Texture": "floor.png"}})"), ctx, {});
        FAIL() << "a texture path must be refused";
    } catch (const AssetError& err) {
        // The message must carry the dotted path of the field, so that the faulty entry can be
        // found in the template.
        EXPECT_NE(std::string(err.what()).find("Material.Texture"), std::string::npos) << err.what();
    }
    auto* ps = e.CreateObject("Fx")->AddComponent<ParticleSystem>();
    TypeRegistry::Instance()
        .Find("ParticleSystem")
        ->Read(*ps, Json::parse(R"({"Shape": "Sphere", "BurstCount": 30})"), ctx, {});
    // Enum values are written in JSON without the leading e of the enumerator: "Sphere" becomes
    // eSphere.
    EXPECT_EQ(ps->Shape, EmitterShape::eSphere);
    EXPECT_EQ(ps->BurstCount, 30);
}
