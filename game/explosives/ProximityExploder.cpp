/*
 * Measures the floor distance to the tagged object each frame and sets the target off once per
 * enable.
 */
#include "game/explosives/ProximityExploder.h"

#include "platform/core/Engine.h"

void ProximityExploder::Awake() {
    th::Component::Awake();
    if (!Target) Target = GetGameObject().GetComponent<VelmoraSDKSlim::ExplodingObjectBase>();
}

void ProximityExploder::OnEnable() {
    th::Component::OnEnable();
    m_Exploded = false;
}

void ProximityExploder::Update() {
    VelmoraSDKSlim::ExplodingObjectBase* target = Target.Get();
    if (m_Exploded || !target) return;
    // Searched again on later frames while no object with the tag has been found.
    if (!m_Watched) m_Watched = GetEngine().FindWithTag(Tag);
    const th::GameObject* watched = m_Watched.Get();
    if (!watched || !watched->ActiveInHierarchy()) return;
    const th::Vector3 here = target->GetTransform().Position();
    th::Vector3 apart = watched->GetTransform().Position() - here;
    apart.y = 0;
    // Compares squares to avoid a root: at radius 1.5, an offset of 1 by 1 gives 2, within 2.25,
    // so it goes off.
    if (glm::dot(apart, apart) > Radius * Radius) return;
    m_Exploded = true;
    target->Explode(here + CentreOffset);
}
