/*
 * Runs a particle emitter in short steps. Play, Stop and Pause set the state; Update and Simulate
 * hand a time span to Advance, which cuts it up for Step. Step fires a due burst, moves and
 * removes particles, emits by rate through Emit, then recolours and resizes what is left. Restart
 * rewinds the cycle and reseeds the generator, so the same settings and the same sequence of steps
 * give the same particles.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace th {

namespace {
constexpr float k_Gravity = 9.81f;
constexpr float k_MaxStep = 1.f / 30.f; // long Simulate spans are cut into steps this short
} // namespace

template <class F> void ParticleSystem::ForEach(bool i_WithChildren, F&& i_Fn) {
    if (!i_WithChildren) {
        i_Fn(*this);
        return;
    }
    for (ParticleSystem* p : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) i_Fn(*p);
}

void ParticleSystem::Restart() {
    m_Time = 0;
    m_EmitCarry = 0;
    // Only arms the burst: the next emitting Step fires it, so Play by itself creates no
    // particles.
    m_BurstDue = true;
    m_CycleDone = false;
    m_Rng.seed(Seed);
}

void ParticleSystem::Play(bool i_WithChildren) {
    ForEach(i_WithChildren, [](ParticleSystem& p) {
        if (p.m_State == eState::ePlaying) return;
        if (p.m_State == eState::eStopped) p.Restart();
        p.m_State = eState::ePlaying;
    });
}

void ParticleSystem::Stop(bool i_WithChildren, bool i_Clear) {
    ForEach(i_WithChildren, [i_Clear](ParticleSystem& p) {
        p.m_State = eState::eStopped;
        if (i_Clear) p.m_Particles.clear();
    });
}

void ParticleSystem::Pause(bool i_WithChildren) {
    ForEach(i_WithChildren, [](ParticleSystem& p) { p.m_State = eState::ePaused; });
}

void ParticleSystem::Clear(bool i_WithChildren) {
    ForEach(i_WithChildren, [](ParticleSystem& p) { p.m_Particles.clear(); });
}

void ParticleSystem::Simulate(float i_Seconds, bool i_WithChildren, bool i_Restart) {
    ForEach(i_WithChildren, [&](ParticleSystem& p) {
        if (i_Restart) {
            p.m_Particles.clear();
            p.Restart();
        } else if (p.m_State == eState::eStopped && p.m_Particles.empty()) {
            // Driving a never-played system forward starts it, like a restart without clearing.
            p.Restart();
        }
        // Emits whatever the state was before; a negative span counts as 0, which still fires a
        // due burst.
        p.Advance(std::max(0.f, i_Seconds), true);
        p.m_State = eState::ePaused;
    });
}

void ParticleSystem::OnEnable() {
    Component::OnEnable();
    if (PlayOnAwake && !IsPlaying()) {
        // Going through eStopped makes Play restart the cycle; a paused system would otherwise
        // resume in the middle of it.
        m_Particles.clear();
        m_State = eState::eStopped;
        Play(false);
    }
}

void ParticleSystem::Update() {
    Component::Update();
    if (m_State == eState::ePaused) return;
    if (m_State == eState::eStopped && m_Particles.empty()) return;
    Advance(GetEngine().GetTime().DeltaTime, m_State == eState::ePlaying);
}

void ParticleSystem::Advance(float i_Seconds, bool i_Emitting) {
    while (i_Seconds > 0) {
        // A span of 0.05 s becomes one step of 1/30 s and one of about 0.017 s.
        const float dt = std::min(i_Seconds, k_MaxStep);
        Step(dt, i_Emitting);
        i_Seconds -= dt;
    }
    if (i_Emitting && m_BurstDue) Step(0, true); // a zero span still fires the burst
}

void ParticleSystem::Step(float i_Seconds, bool i_Emitting) {
    // The cycle's burst belongs to its start; particles of the rate are born at the step's end.
    if (i_Emitting && !m_CycleDone && m_BurstDue) {
        m_BurstDue = false;
        Emit(BurstCount);
    }
    const Vector3 g(0, -k_Gravity * GravityModifier, 0);
    for (Particle& p : m_Particles) {
        p.Age += i_Seconds;
        // Velocity changes before position, so the path depends on the step length; k_MaxStep
        // bounds that error.
        p.Velocity += g * i_Seconds;
        p.Position += p.Velocity * i_Seconds;
    }
    m_Particles.erase(std::remove_if(m_Particles.begin(), m_Particles.end(),
                                     [](const Particle& p) { return p.Age >= p.Lifetime; }),
                      m_Particles.end());

    if (i_Emitting && !m_CycleDone) {
        // The floor lets the loop below finish: with a looping cycle of 0, run would be 0 and span
        // would not shrink.
        const float cycle = std::max(Duration, 1e-3f);
        float span = i_Seconds;
        while (span > 0 && !m_CycleDone) {
            // A cycle shortened below the time already played ends now, not a negative span ago.
            const float run = std::clamp(cycle - m_Time, 0.f, span);
            // The fraction waits for later steps. At 20 per second, a step of 1/30 s adds about
            // 0.67: the first emits none, the second reaches 1.33, emits one and keeps 0.33.
            m_EmitCarry += RateOverTime * run;
            const int n = static_cast<int>(m_EmitCarry);
            m_EmitCarry -= static_cast<float>(n);
            Emit(n);
            m_Time += run;
            span -= run;
            if (m_Time >= cycle) {
                if (Looping) {
                    m_Time = 0;
                    // Emitted directly, since m_BurstDue is armed only by Restart.
                    Emit(BurstCount);
                } else {
                    m_CycleDone = true;
                }
            }
        }
    }
    // Once stopped, a finished one-shot system starts afresh on the next Play instead of being
    // taken for one still playing.
    if (m_CycleDone && m_State == eState::ePlaying && m_Particles.empty()) m_State = eState::eStopped;

    const float endSize = EndSizeFactor;
    for (Particle& p : m_Particles) {
        const float t = std::clamp(p.Age / p.Lifetime, 0.f, 1.f);
        p.Color = Lerp(StartColor, EndColor, t);
        p.Size = p.StartSize * (1.f + (endSize - 1.f) * t);
    }
}

void ParticleSystem::Emit(int i_Count) {
    // Particles beyond the room are dropped, not queued; a MaxParticles lowered below the live
    // count gives room 0.
    const int room = std::max(0, MaxParticles - ParticleCount());
    i_Count = std::min(i_Count, room);
    if (i_Count <= 0) return;
    const Transform& t = GetGameObject().GetTransform();
    std::uniform_real_distribution<float> u01(0.f, 1.f);
    const float cosMax = std::cos(glm::radians(std::clamp(ConeAngle, 0.f, 180.f)));
    for (int i = 0; i < i_Count; ++i) {
        Vector3 dir;
        if (Shape == EmitterShape::eSphere) {
            const float z = u01(m_Rng) * 2.f - 1.f, a = u01(m_Rng) * glm::two_pi<float>();
            const float r = std::sqrt(std::max(0.f, 1.f - z * z));
            dir = Vector3(r * std::cos(a), z, r * std::sin(a));
        } else {
            // Uniform over the spherical cap around +Y.
            const float y = 1.f - u01(m_Rng) * (1.f - cosMax), a = u01(m_Rng) * glm::two_pi<float>();
            const float r = std::sqrt(std::max(0.f, 1.f - y * y));
            dir = Vector3(r * std::cos(a), y, r * std::sin(a));
        }
        Particle p;
        p.Lifetime = std::max(StartLifetime, 1e-4f);
        p.StartSize = p.Size = StartSize;
        p.Color = StartColor;
        const Vector3 localPos = dir * Radius;
        if (WorldSpace) {
            p.Position = t.TransformPoint(localPos);
            p.Velocity = t.TransformDirection(dir) * StartSpeed;
        } else {
            p.Position = localPos;
            p.Velocity = dir * StartSpeed;
        }
        m_Particles.push_back(p);
    }
}

Vector3 ParticleSystem::WorldPosition(const Particle& i_P) const {
    return WorldSpace ? i_P.Position : GetGameObject().GetTransform().TransformPoint(i_P.Position);
}

} // namespace th
