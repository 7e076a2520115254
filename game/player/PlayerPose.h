#pragma once
// The cleaner's procedural pose, driven by the animator's parameters "Running", "Holding",
// "Pushing", "HoldingHoe" and "Speed" every frame: legs and arms swing at a rate that follows
// "Speed" while running, both arms reach forward while carrying, the body leans into a push and
// the hose is held out in front. It names the state it shows on the animator ("Idle", "Run",
// "Carry", "Push", "Hose"). The limbs are pivot nodes turned about their local X axis (positive
// swings forward). Main thread only.
#include "platform/anim/Animator.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class PlayerPose : public th::Component {
public:
    th::Ref<th::Animator> Animator;
    /// Pivot nodes: the upper body (leans), the shoulders and the hips.
    th::Ref<th::GameObject> Torso;
    th::Ref<th::GameObject> LeftArm;
    th::Ref<th::GameObject> RightArm;
    th::Ref<th::GameObject> LeftLeg;
    th::Ref<th::GameObject> RightLeg;
    /// Stride cycles per metre run, and the largest leg and arm swings in degrees.
    float StridesPerMetre = 0.55f;
    float LegSwing = 38;
    float ArmSwing = 30;
    /// How fast the pose blends towards its target, per second.
    float Blend = 12;

    static void Reflect(th::Reflector<PlayerPose>& r);

    void Update() override;

    /// The swing phase in radians (advances with the run speed).
    float Phase() const { return m_Phase; }

    struct Angles {
        float Torso = 0, LeftArm = 0, RightArm = 0, LeftLeg = 0, RightLeg = 0;
    };
    /// The target angles in degrees for the given parameters at a swing phase.
    static Angles Target(bool i_Running, bool i_Holding, bool i_Pushing, bool i_HoldingHoe, float i_Phase,
                         float i_LegSwing, float i_ArmSwing);
    const Angles& Current() const { return m_Now; }

private:
    float m_Phase = 0;
    Angles m_Now;
};
