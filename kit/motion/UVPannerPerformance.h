#pragma once
#include <string>

#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"

namespace VelmoraSDKSlim {

/// Scrolls a material's texture instead of the mesh: every frame the texture offset is set, then
/// moved by AnimationDir x AnimationSpeed per second (so a change shows a frame later). Cheaper
/// than UVPanner: no mesh is uploaded again.
class UVPannerPerformance : public th::Component {
public:
    /// The renderer whose own material scrolls (this object's when none is set).
    th::Ref<th::MeshRenderer> Material;
    /// Kept for scenes that name it, and not read: a material has one texture, and that one is
    /// always the one scrolled, whatever the name.
    std::string TextureName = "_MainTex";
    float AnimationSpeed = 0;
    th::Vector2 AnimationDir{0, 0};

    void Awake() override;
    void Update() override;

    const th::Vector2& TextureOffset() const { return m_TextureOffset; }

    static void Reflect(th::Reflector<UVPannerPerformance>& r) {
        r.Field("Material", &UVPannerPerformance::Material)
            .Field("TextureName", &UVPannerPerformance::TextureName)
            .Field("AnimationSpeed", &UVPannerPerformance::AnimationSpeed)
            .Field("AnimationDir", &UVPannerPerformance::AnimationDir);
    }

private:
    th::Vector2 m_TextureOffset{0, 0};
};

} // namespace VelmoraSDKSlim
