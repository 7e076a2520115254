/*
 * Restarts the particles on every enable and schedules the return to the pool, which disabling
 * cancels.
 */
#include "game/effects/PooledEffect.h"

#include "kit/pool/PoolManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace {
// Names the delayed call so that OnDisable can cancel it.
constexpr const char* k_Return = "PooledEffect.Return";
}

void PooledEffect::OnEnable() {
    th::Component::OnEnable();
    if (auto* fx = GetGameObject().GetComponent<th::ParticleSystem>()) {
        fx->Stop(true, true);
        fx->Play();
    }
    Invoke(
        [this] {
            // The pool may be gone when the delay ends; the object is then only switched off.
            if (VelmoraSDKSlim::PoolManager::IsInstanceNull()) {
                GetGameObject().SetActive(false);
                return;
            }
            VelmoraSDKSlim::PoolManager::Instance()->Queue(PoolType, &GetGameObject());
        },
        Lifetime, k_Return);
}

void PooledEffect::OnDisable() {
    th::Component::OnDisable();
    CancelInvoke(k_Return); // given back early (a game reset): no second return
}
