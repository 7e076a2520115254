#pragma once
// Dust puffs under the cleaner's feet: while the object with the tag moves along the floor faster
// than MinSpeed, a puff from the object pool is set down at its feet every StepDistance metres.
// The puffs give themselves back (PooledEffect), so running makes no new objects once the pool
// holds enough. Follows the current level's cleaner across level loads. Main thread only.
#include <string>

#include "kit/core/ePoolType.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class FootstepDust : public th::Component {
public:
    std::string Tag = "Player";
    /// Metres travelled between puffs.
    float StepDistance = 0.7f;
    /// Metres per second below which no dust rises.
    float MinSpeed = 1;
    /// Where a puff goes, from the cleaner's position (its feet).
    th::Vector3 FootOffset{0, -0.9f, 0};
    VelmoraSDKSlim::ePoolType PoolType = VelmoraSDKSlim::ePoolType::PerProject;

    void LateUpdate() override;

    /// Puffs set down so far.
    int PuffCount() const { return m_Puffs; }

    static void Reflect(th::Reflector<FootstepDust>& r) {
        r.Field("Tag", &FootstepDust::Tag)
            .Field("StepDistance", &FootstepDust::StepDistance)
            .Field("MinSpeed", &FootstepDust::MinSpeed)
            .Field("FootOffset", &FootstepDust::FootOffset)
            .Field("PoolType", &FootstepDust::PoolType);
    }

private:
    static constexpr float k_StopAfter = 0.1f; // seconds below MinSpeed that count as a stop

    th::Ref<th::GameObject> m_Walker;
    float m_Still = 0;
    th::Vector3 m_Last{0, 0, 0};
    float m_Travelled = 0;
    int m_Puffs = 0;
};
