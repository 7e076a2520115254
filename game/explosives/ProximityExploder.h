#pragma once
// Sets off an exploding object when an object with a tag (the cleaner, "Player") comes within a
// radius of it: a crate that bursts as the player walks up. Once per enable. Main thread only.
#include <string>

#include "kit/explosives/ExplodingObjectBase.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class ProximityExploder : public th::Component {
public:
    /// The object to set off (this object's when none is set).
    th::Ref<VelmoraSDKSlim::ExplodingObjectBase> Target;
    std::string Tag = "Player";
    /// Metres, measured on the floor (height ignored).
    float Radius = 1.5f;
    /// Where the blast comes from, relative to the target's position.
    th::Vector3 CentreOffset{0, -0.5f, 0};

    void Awake() override;
    /// Armed again.
    void OnEnable() override;
    void Update() override;

    bool HasExploded() const { return m_Exploded; }

    static void Reflect(th::Reflector<ProximityExploder>& r) {
        r.Field("Target", &ProximityExploder::Target)
            .Field("Tag", &ProximityExploder::Tag)
            .Field("Radius", &ProximityExploder::Radius)
            .Field("CentreOffset", &ProximityExploder::CentreOffset);
    }

private:
    bool m_Exploded = false;
    th::Ref<th::GameObject> m_Watched;
};
