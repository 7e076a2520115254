#include "game/effects/FootstepDust.h"

#include "kit/pool/PoolManager.h"
#include "platform/core/Engine.h"

void FootstepDust::LateUpdate() {
    th::GameObject* walker = m_Walker.Get();
    if (!walker) {
        walker = GetEngine().FindWithTag(Tag); // a level load brings a new cleaner
        m_Walker = walker;
        if (!walker) return;
        m_Last = walker->GetTransform().Position();
        m_Travelled = 0;
        return;
    }
    const th::Vector3 now = walker->GetTransform().Position();
    th::Vector3 step = now - m_Last;
    step.y = 0;
    m_Last = now;
    const float dt = GetEngine().GetTime().DeltaTime;
    const float distance = glm::length(step);
    if (dt <= 0 || distance / dt < MinSpeed) {
        // A frame without a physics step leaves the cleaner where it was: only a longer pause
        // counts as stopping.
        m_Still += dt;
        if (m_Still > k_StopAfter) m_Travelled = 0;
        return;
    }
    m_Still = 0;
    m_Travelled += distance;
    if (m_Travelled < StepDistance || VelmoraSDKSlim::PoolManager::IsInstanceNull()) return;
    m_Travelled -= StepDistance;
    if (VelmoraSDKSlim::PoolManager::Instance()->Dequeue(PoolType, now + FootOffset)) ++m_Puffs;
}
