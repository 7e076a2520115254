#pragma once
// A data-driven particle emitter (smoke, splashes, blasts), simulated on the engine's game clock
// in Update while playing and active. Deterministic: a restart reseeds its random numbers.
//
// States: stopped (no emission; live particles still age out), playing, paused (nothing moves;
// Simulate leaves the system here so a caller can drive it in its own time).
#include <cstdint>
#include <random>
#include <vector>

#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"

namespace th {

enum class EmitterShape { eCone, eSphere };

template <> struct EnumNames<EmitterShape> {
    static const std::vector<std::pair<EmitterShape, const char*>>& Get() {
        static const std::vector<std::pair<EmitterShape, const char*>> k_Names = {
            {EmitterShape::eCone, "Cone"}, {EmitterShape::eSphere, "Sphere"}};
        return k_Names;
    }
};

/// One live particle; positions in world space (or local when WorldSpace is off).
struct Particle {
    Vector3 Position{0, 0, 0};
    Vector3 Velocity{0, 0, 0};
    float Age = 0;       // seconds since birth
    float Lifetime = 1;  // seconds
    float StartSize = 1; // metres
    float Size = 1;
    th::Color Color = th::Color::White();
};

class ParticleSystem : public Component {
public:
    // Authored values.
    /// Seconds of one emission cycle; a looping system starts a new cycle (and its burst) after it.
    float Duration = 1;
    bool Looping = false;
    bool PlayOnAwake = false;
    /// Particles per second while emitting.
    float RateOverTime = 0;
    /// Particles emitted at the start of each cycle.
    int BurstCount = 0;
    /// Seconds a particle lives.
    float StartLifetime = 1;
    /// Metres per second along the emission direction.
    float StartSpeed = 5;
    /// Billboard size in metres; it lerps to StartSize × EndSizeFactor over the particle's life.
    float StartSize = 0.5f;
    float EndSizeFactor = 1;
    /// Colour over life: StartColor at birth to EndColor at death.
    th::Color StartColor = th::Color::White();
    th::Color EndColor{1, 1, 1, 0};
    /// Multiplies world gravity (9.81 m/s² down).
    float GravityModifier = 0;
    EmitterShape Shape = EmitterShape::eCone;
    /// Half-angle in degrees of the cone around the object's up (+Y) direction.
    float ConeAngle = 25;
    /// Emission radius in metres around the object's position.
    float Radius = 0;
    /// Particles stay where they were born when true; else they follow the object.
    bool WorldSpace = true;
    int MaxParticles = 1000;
    std::uint32_t Seed = 1;

    // Control. i_WithChildren also applies the call to every ParticleSystem below this object,
    // inactive ones included.
    /// Starts emitting; a stopped system restarts its cycle at time 0, a paused one resumes.
    void Play(bool i_WithChildren = true);
    /// Stops emitting; i_Clear also removes the live particles.
    void Stop(bool i_WithChildren = true, bool i_Clear = false);
    void Pause(bool i_WithChildren = true);
    /// Removes the live particles; the state is unchanged.
    void Clear(bool i_WithChildren = true);
    /// Advances by i_Seconds as if playing, optionally from a restart at time 0 (particles cleared,
    /// random numbers reseeded), and leaves the system paused.
    void Simulate(float i_Seconds, bool i_WithChildren = true, bool i_Restart = true);

    bool IsPlaying() const { return m_State == eState::ePlaying; }
    bool IsPaused() const { return m_State == eState::ePaused; }
    bool IsStopped() const { return m_State == eState::eStopped; }
    /// Emitting or with live particles.
    bool IsAlive() const { return IsPlaying() || !m_Particles.empty(); }
    /// Seconds into the current cycle.
    float PlaybackTime() const { return m_Time; }
    int ParticleCount() const { return static_cast<int>(m_Particles.size()); }
    const std::vector<Particle>& Particles() const { return m_Particles; }
    /// A particle's position in world space, as drawn.
    Vector3 WorldPosition(const Particle& i_P) const;

    bool IsVisible() const { return IsActiveAndEnabled(); }

    void OnEnable() override;
    void Update() override;

    static void Reflect(Reflector<ParticleSystem>& r) {
        r.Field("Duration", &ParticleSystem::Duration)
            .Field("Looping", &ParticleSystem::Looping)
            .Field("PlayOnAwake", &ParticleSystem::PlayOnAwake)
            .Field("RateOverTime", &ParticleSystem::RateOverTime)
            .Field("BurstCount", &ParticleSystem::BurstCount)
            .Field("StartLifetime", &ParticleSystem::StartLifetime)
            .Field("StartSpeed", &ParticleSystem::StartSpeed)
            .Field("StartSize", &ParticleSystem::StartSize)
            .Field("EndSizeFactor", &ParticleSystem::EndSizeFactor)
            .Field("StartColor", &ParticleSystem::StartColor)
            .Field("EndColor", &ParticleSystem::EndColor)
            .Field("GravityModifier", &ParticleSystem::GravityModifier)
            .Field("Shape", &ParticleSystem::Shape)
            .Field("ConeAngle", &ParticleSystem::ConeAngle)
            .Field("Radius", &ParticleSystem::Radius)
            .Field("WorldSpace", &ParticleSystem::WorldSpace)
            .Field("MaxParticles", &ParticleSystem::MaxParticles)
            .Field("Seed", &ParticleSystem::Seed);
    }

private:
    enum class eState { eStopped, ePlaying, ePaused };

    template <class F> void ForEach(bool i_WithChildren, F&& i_Fn);
    void Restart();
    /// Ages the particles and, when i_Emitting, emits; splits long spans into short steps.
    void Advance(float i_Seconds, bool i_Emitting);
    void Step(float i_Seconds, bool i_Emitting);
    void Emit(int i_Count);

    eState m_State = eState::eStopped;
    float m_Time = 0;
    float m_EmitCarry = 0;
    bool m_BurstDue = false;
    bool m_CycleDone = false;
    std::mt19937 m_Rng{1};
    std::vector<Particle> m_Particles;
};

} // namespace th
