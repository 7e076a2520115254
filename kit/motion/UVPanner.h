#pragma once
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshFilter.h"

namespace VelmoraSDKSlim {

/// Scrolls the texture coordinates of its object's own copy of the mesh (a conveyor belt, running
/// water): at creation the UVs are scaled by UVScale, then every frame they move by UVPanDirection
/// x AnimationSpeed per second.
class UVPanner : public th::Component {
public:
    float AnimationSpeed = 0;
    th::Vector2 UVPanDirection{0, 0};
    th::Vector2 UVScale{1, 1};

    /// Takes the mesh filter (this object's when none is set) and its own copy of the mesh.
    void Awake() override;
    void Update() override;

    static void Reflect(th::Reflector<UVPanner>& r) {
        r.Field("AnimationSpeed", &UVPanner::AnimationSpeed)
            .Field("UVPanDirection", &UVPanner::UVPanDirection)
            .Field("UVScale", &UVPanner::UVScale)
            .Field("m_MeshFilter", &UVPanner::m_MeshFilter);
    }

private:
    th::Ref<th::MeshFilter> m_MeshFilter;
    th::Mesh* m_Mesh = nullptr; // the filter's own copy, scrolled in place
};

} // namespace VelmoraSDKSlim
