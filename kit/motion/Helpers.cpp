// The rotator, the two UV panners and the physics-time particles.
#include "kit/motion/FixedTimeParticles.h"
#include "kit/motion/SimpleRotator.h"
#include "kit/motion/UVPanner.h"
#include "kit/motion/UVPannerPerformance.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace VelmoraSDKSlim {

// ----- SimpleRotator

void SimpleRotator::Turn(float i_Seconds) { GetTransform().Rotate(RotationVector * Speed * i_Seconds); }

// Each of the three callbacks compares UpdateType with its own mode, so a given mode turns the
// object from one of them only. With RotationVector (0, 1, 0), Speed 90 and a 0.02 second frame,
// Rotate receives (0, 1.8, 0).
void SimpleRotator::Update() {
    if (UpdateType == eUpdateType::EveryFrame) Turn(GetEngine().GetTime().DeltaTime);
}

void SimpleRotator::FixedUpdate() {
    // Physics steps do not match frames one to one, so the fixed step is used; the frame time
    // would make the speed depend on the frame rate.
    if (UpdateType == eUpdateType::PhysicsStep) Turn(GetEngine().GetTime().FixedDeltaTime);
}

void SimpleRotator::LateUpdate() {
    if (UpdateType == eUpdateType::AfterFrame) Turn(GetEngine().GetTime().DeltaTime);
}

// ----- UVPanner

void UVPanner::Awake() {
    th::Component::Awake();
    if (!m_MeshFilter) m_MeshFilter = GetGameObject().GetComponent<th::MeshFilter>();
    th::MeshFilter* filter = m_MeshFilter.Get();
    if (!filter) return;
    m_Mesh = &filter->GetMesh();
    // Scaled once, in place; Update then shifts these already scaled coordinates.
    for (th::Vector2& uv : m_Mesh->Uvs) uv *= UVScale;
    ++m_Mesh->Version;
}

void UVPanner::Update() {
    // The mesh was obtained from the filter, so it is left alone once the filter reference is
    // empty.
    if (!m_Mesh || !m_MeshFilter) return;
    const th::Vector2 step = UVPanDirection * AnimationSpeed * GetEngine().GetTime().DeltaTime;
    for (th::Vector2& uv : m_Mesh->Uvs) uv += step;
    ++m_Mesh->Version;
}

// ----- UVPannerPerformance

void UVPannerPerformance::Awake() {
    th::Component::Awake();
    if (!Material) Material = GetGameObject().GetComponent<th::MeshRenderer>();
}

void UVPannerPerformance::Update() {
    // The offset is written before it is advanced, so the first frame shows the starting offset.
    // The whole texture moves through one material value, where UVPanner rewrites every coordinate
    // of the mesh.
    if (th::MeshRenderer* renderer = Material.Get()) renderer->GetMaterial().TextureOffset = m_TextureOffset;
    m_TextureOffset += AnimationDir * AnimationSpeed * GetEngine().GetTime().DeltaTime;
}

// ----- FixedTimeParticles

void FixedTimeParticles::Awake() {
    th::Component::Awake();
    if (!ParticleEffect) ParticleEffect = GetGameObject().GetComponent<th::ParticleSystem>();
}

void FixedTimeParticles::Play() {
    // Advances by no time but with the restart flag set; FixedUpdate passes false there to
    // continue from the current state.
    if (th::ParticleSystem* fx = ParticleEffect.Get()) fx->Simulate(0, true, true);
    playing = true;
}

void FixedTimeParticles::FixedUpdate() {
    // Stop clears just this flag, and a later Play begins again from time 0 and does not resume.
    if (!playing) return;
    if (th::ParticleSystem* fx = ParticleEffect.Get())
        fx->Simulate(GetEngine().GetTime().FixedDeltaTime, true, false);
}

} // namespace VelmoraSDKSlim
