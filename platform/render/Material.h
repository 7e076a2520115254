#pragma once
// Surface look of a mesh: a tint, an optional texture with offset and scale, and whether lights
// shade it. A value type: each renderer owns its own, so tinting one object leaves the others.
#include <memory>

#include "platform/assets/Reflection.h"
#include "platform/core/Math.h"
#include "platform/render/OverlayDrawList.h"
#include "platform/render/TextureAsset.h"

namespace th {

/// In data files an image is the path of an image file under assets/ ("images/logo.png"), loaded
/// once and shared, or null; images made in code (the paint library's) are set from code. Copies
/// of a template share the image.
template <> struct FieldCodec<std::shared_ptr<const Image2D>> {
    static void Read(const Json& j, std::shared_ptr<const Image2D>& o, LoadContext& c) {
        if (j.is_null()) {
            o.reset();
            return;
        }
        if (!j.is_string())
            c.Fail(std::string("expected the path of an image file or null, found ") + detail::JsonKind(j));
        const std::string path = j.get<std::string>();
        auto* texture = dynamic_cast<TextureAsset*>(detail::LoadAssetForField(c, path, typeid(TextureAsset)));
        if (!texture) c.Fail("asset '" + path + "' is not an image");
        o = texture->Image;
    }
    static void Copy(const std::shared_ptr<const Image2D>& s, std::shared_ptr<const Image2D>& d,
                     CloneContext&) {
        d = s;
    }
};

struct Material {
    /// Multiplies the texture (or is the colour when there is none).
    th::Color Color = th::Color::White();
    /// Optional CPU image; bump its Version after changing it so the renderer uploads it again.
    std::shared_ptr<const Image2D> Texture;
    /// UV transform: uv' = uv * TextureScale + TextureOffset (texture repeats).
    Vector2 TextureOffset{0, 0};
    Vector2 TextureScale{1, 1};
    /// Skips lighting: the surface shows its colour exactly (HUD-like props, tests).
    bool Unlit = false;

    static void Reflect(Reflector<Material>& r) {
        r.Field("Color", &Material::Color)
            .Field("Texture", &Material::Texture)
            .Field("TextureOffset", &Material::TextureOffset)
            .Field("TextureScale", &Material::TextureScale)
            .Field("Unlit", &Material::Unlit);
    }
};

} // namespace th
