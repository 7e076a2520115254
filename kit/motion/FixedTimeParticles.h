#pragma once
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleSystem.h"

namespace VelmoraSDKSlim {

/// Runs a particle effect (and the effects below it) in physics time: Play restarts it at time 0,
/// then every physics step advances it by the fixed step; Stop freezes it where it is.
class FixedTimeParticles : public th::Component {
public:
    /// The effect (this object's when none is set).
    th::Ref<th::ParticleSystem> ParticleEffect;
    bool playing = false;

    void Awake() override;
    void Play();
    void Stop() { playing = false; }
    void FixedUpdate() override;

    static void Reflect(th::Reflector<FixedTimeParticles>& r) {
        r.Field("ParticleEffect", &FixedTimeParticles::ParticleEffect)
            .Field("playing", &FixedTimeParticles::playing);
    }
};

} // namespace VelmoraSDKSlim
