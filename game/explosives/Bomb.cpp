/*
 * Schedules the blast on enable; the blast pushes the bodies, plays the effect and hides the
 * model.
 */
#include "game/explosives/Bomb.h"

#include <glm/geometric.hpp>

void Bomb::OnEnable() {
    th::Component::OnEnable();
    Invoke([this] { Explode(); }, ExplodeDelay, "Explode");
}

void Bomb::Explode() {
    const th::Vector3 origin = GetTransform().Position();
    for (const auto& body : RigidBodies) {
        th::Rigidbody* b = body.Get();
        if (!b) continue;
        const th::Vector3 away = b->GetTransform().Position() - origin;
        const float length = glm::length(away);
        if (length < 1e-6f) continue; // no direction to push along
        // An offset of (3, 0, 4) has length 5, so a force of 100 gives the impulse (60, 0, 80).
        b->AddForce(away / length * ExplosionForce, th::eForceMode::Impulse);
    }
    if (th::ParticleSystem* fx = ExplosionFx.Get()) fx->Play();
    if (th::GameObject* model = TheBomb.Get()) model->SetActive(false);
}
