/*
 * Turns the animator's parameters into limb rotations once per frame. Update reads the parameters,
 * advances the swing phase, asks Target for the pose that fits them and moves the stored angles
 * part of the way there before writing them to the pivot nodes. Target is static and keeps no
 * state; the phase and the blended angles persist between frames.
 */
#include "game/player/PlayerPose.h"

#include <cmath>
#include <numbers>

#include "platform/core/Engine.h"

void PlayerPose::Reflect(th::Reflector<PlayerPose>& r) {
    r.Field("Animator", &PlayerPose::Animator)
        .Field("Torso", &PlayerPose::Torso)
        .Field("LeftArm", &PlayerPose::LeftArm)
        .Field("RightArm", &PlayerPose::RightArm)
        .Field("LeftLeg", &PlayerPose::LeftLeg)
        .Field("RightLeg", &PlayerPose::RightLeg)
        .Field("StridesPerMetre", &PlayerPose::StridesPerMetre)
        .Field("LegSwing", &PlayerPose::LegSwing)
        .Field("ArmSwing", &PlayerPose::ArmSwing)
        .Field("Blend", &PlayerPose::Blend);
}

PlayerPose::Angles PlayerPose::Target(bool i_Running, bool i_Holding, bool i_Pushing, bool i_HoldingHoe,
                                      float i_Phase, float i_LegSwing, float i_ArmSwing) {
    Angles a;
    // Legs and arms swing in opposition. At phase pi/2 with swings of 38 and 30, the left leg is
    // at 38, the right at -38, the left arm at -30 and the right at 30.
    const float s = i_Running ? std::sin(i_Phase) : 0.f;
    a.LeftLeg = s * i_LegSwing;
    a.RightLeg = -s * i_LegSwing;
    a.LeftArm = -s * i_ArmSwing;
    a.RightArm = s * i_ArmSwing;
    // Only arms and torso are overridden, so the legs keep striding while something is carried,
    // pushed or held.
    if (i_Holding) {
        // Both hands low on the body in front, leaning back against its weight.
        a.LeftArm = a.RightArm = 45;
        a.Torso = -10;
    } else if (i_Pushing) {
        a.LeftArm = a.RightArm = 85;
        a.Torso = 22;
    } else if (i_HoldingHoe) {
        a.LeftArm = 70;
        a.RightArm = 55;
        a.Torso = 5;
    }
    return a;
}

void PlayerPose::Update() {
    Component::Update();
    th::Animator* animator = Animator.Get();
    if (!animator) return;
    const float dt = GetEngine().GetTime().DeltaTime;
    const bool running = animator->GetBool("Running");
    const bool holding = animator->GetBool("Holding");
    const bool pushing = animator->GetBool("Pushing");
    const bool hose = animator->GetBool("HoldingHoe");
    // "Speed" is the squared speed × 2.5; the stride follows the speed itself.
    const float speed = std::sqrt(std::max(animator->GetFloat("Speed"), 0.f) / 2.5f);
    // Speed 10 gives sqrt(10 / 2.5) = 2, or 1.1 cycles per second at 0.55 strides per metre. The
    // phase stays put when not running, and fmod keeps it within one turn.
    if (running)
        m_Phase = std::fmod(m_Phase + dt * speed * StridesPerMetre * 2 * std::numbers::pi_v<float>,
                            2 * std::numbers::pi_v<float>);

    // Same precedence as in Target, so the named state matches the pose.
    const char* state = holding ? "Carry" : pushing ? "Push" : hose ? "Hose" : running ? "Run" : "Idle";
    if (!animator->IsInState(state)) animator->SetState(state);

    const Angles target = Target(running, holding, pushing, hose, m_Phase, LegSwing, ArmSwing);
    // Exponential easing keeps the blend rate independent of frame length: Blend 12 over 1/60 s
    // covers about 18 % of the remaining angle.
    const float k = 1.f - std::exp(-Blend * dt);
    auto blend = [k](float& io_Now, float i_Target) { io_Now += (i_Target - io_Now) * k; };
    blend(m_Now.Torso, target.Torso);
    blend(m_Now.LeftArm, target.LeftArm);
    blend(m_Now.RightArm, target.RightArm);
    blend(m_Now.LeftLeg, target.LeftLeg);
    blend(m_Now.RightLeg, target.RightLeg);

    auto turn = [](const th::Ref<th::GameObject>& i_Node, float i_Degrees) {
        // Positive swings forward: the limbs hang along -Y and the model faces +Z.
        if (th::GameObject* n = i_Node.Get()) n->GetTransform().SetLocalEulerAngles({-i_Degrees, 0, 0});
    };
    // Negated because the torso points up from its pivot: a positive Torso angle then leans
    // forward.
    turn(Torso, -m_Now.Torso);
    turn(LeftArm, m_Now.LeftArm);
    turn(RightArm, m_Now.RightArm);
    turn(LeftLeg, m_Now.LeftLeg);
    turn(RightLeg, m_Now.RightLeg);
}
