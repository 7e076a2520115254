#pragma once
// A short effect handed out by the object pool: each time it is enabled it plays its particles
// from the start, and Lifetime seconds later it gives itself back to the pool. Main thread only.
#include "kit/core/ePoolType.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"

class PooledEffect : public th::Component {
public:
    /// Seconds from being handed out to going back.
    float Lifetime = 0.6f;
    VelmoraSDKSlim::ePoolType PoolType = VelmoraSDKSlim::ePoolType::PerProject;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(th::Reflector<PooledEffect>& r) {
        r.Field("Lifetime", &PooledEffect::Lifetime).Field("PoolType", &PooledEffect::PoolType);
    }
};
