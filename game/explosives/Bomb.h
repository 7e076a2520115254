#pragma once
// A bomb placed in a level: it goes off ExplodeDelay seconds after it is enabled (every time),
// pushing each of its rigid bodies straight away from itself with the same impulse whatever the
// distance, then plays its blast and hides its model. Main thread only.
#include <vector>

#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

class Bomb : public th::Component {
public:
    /// Game seconds from enabling to the blast.
    float ExplodeDelay = 1;
    /// Size of each body's impulse, newton-seconds.
    float ExplosionForce = 100;
    th::Ref<th::ParticleSystem> ExplosionFx;
    /// The visible model, hidden at the blast.
    th::Ref<th::GameObject> TheBomb;
    /// The bodies the blast throws.
    std::vector<th::Ref<th::Rigidbody>> RigidBodies;

    /// Schedules Explode, ExplodeDelay seconds from now.
    void OnEnable() override;
    /// Impulse normalise(body - bomb) x ExplosionForce to each body in order (none for a body
    /// exactly at the bomb), then the effect, then the model hidden.
    void Explode();

    static void Reflect(th::Reflector<Bomb>& r) {
        r.Field("ExplodeDelay", &Bomb::ExplodeDelay)
            .Field("ExplosionForce", &Bomb::ExplosionForce)
            .Field("ExplosionFx", &Bomb::ExplosionFx)
            .Field("TheBomb", &Bomb::TheBomb)
            .Field("RigidBodies", &Bomb::RigidBodies);
    }
};
