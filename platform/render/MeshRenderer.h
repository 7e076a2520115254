#pragma once
// Draws a unit primitive shaped by its object's transform: a box of 1 m sides, a sphere of 1 m
// diameter, a capsule 2 m tall and 1 m wide, a cylinder 2 m tall and 1 m wide (all along local
// +Y), or a 10 m × 10 m plane facing +Y; or, when its object has a MeshFilter, that filter's mesh.
// Models made of several parts are child objects with their own renderers.
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/PrimitiveKind.h"
#include "platform/render/TextureProvider.h"

namespace th {

class MeshRenderer : public Component {
public:
    PrimitiveKind Primitive = PrimitiveKind::eBox;
    bool CastShadows = true;

    /// This renderer's own material (tint it freely; no other renderer shares it).
    th::Material& GetMaterial() { return m_Material; }
    const th::Material& GetMaterial() const { return m_Material; }
    void SetMaterial(const th::Material& i_Material) { m_Material = i_Material; }

    /// A texture kept up to date by someone else (the paintable floor); it takes the place of the
    /// material's texture while it returns an image. Set an empty provider to remove it.
    void SetTextureProvider(TextureProvider i_Provider) { m_TextureProvider = std::move(i_Provider); }
    const TextureProvider& GetTextureProvider() const { return m_TextureProvider; }

    /// Enabled, and its object active in the hierarchy.
    bool IsVisible() const { return IsActiveAndEnabled(); }

    static void Reflect(Reflector<MeshRenderer>& r) {
        r.Field("Primitive", &MeshRenderer::Primitive)
            .Field("CastShadows", &MeshRenderer::CastShadows)
            .Field("Material", &MeshRenderer::m_Material);
    }

private:
    th::Material m_Material;
    TextureProvider m_TextureProvider;
};

} // namespace th
