/*
 * Runs the life cycle the animators share, from following the game's reset while enabled to ending
 * the tweens when disabled. Subclass overrides call the base version first, which ends the tweens
 * on the transform, and then write their value or build a tween and hand it to Play. That order
 * matters, because a tween still alive could overwrite a value just restored.
 */
#include "kit/motion/AnimatorBase.h"

#include <random>

#include "kit/gameflow/GameManagerBase.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenEnumNames.h"
#include "platform/tween/TweenSystem.h"

namespace VelmoraSDKSlim {

namespace {
// One generator for every animator: start times differ between objects, and a run repeats.
float RandomUnit() {
    static std::mt19937 s_Random{0xa11a7e};
    // Both ends, 0 and 1, can be drawn; Play makes no jump for either.
    return static_cast<float>(static_cast<double>(s_Random()) / static_cast<double>(std::mt19937::max()));
}
} // namespace

void AnimatorBase::Awake() {
    th::Component::Awake();
    // Replaces any StartTime set beforehand. It is drawn once, so later enablings reuse the same
    // offset.
    if (RandomStartTime) StartTime = RandomUnit();
}

void AnimatorBase::Start() {
    th::Component::Start();
    SetRestartAction();
}

void AnimatorBase::OnEnable() {
    th::Component::OnEnable();
    GameManagerV1::GameManagerBase::OnGameReset.Add(this, &AnimatorBase::ResetValues);
    // Must come before StartAnimation, so that the tween sets out from the rest value.
    ResetValues();
    if (PlayWhenEnabled) StartAnimation();
}

void AnimatorBase::OnDisable() {
    th::Component::OnDisable();
    GameManagerV1::GameManagerBase::OnGameReset.Remove(this, &AnimatorBase::ResetValues);
    // The rest value is not written here; the next enabling puts it back.
    StopAnimation();
}

void AnimatorBase::ResetValues() { KillNodeTweens(true); }

void AnimatorBase::StartAnimation() { KillNodeTweens(true); }

void AnimatorBase::StopAnimation() { KillNodeTweens(true); }

void AnimatorBase::SetId(th::Tween& i_Tween) {
    if (Id != k_NoId) i_Tween.SetId(Id);
}

// Matches by target, so tweens that other components run on the same transform end as well.
void AnimatorBase::KillNodeTweens(bool i_Complete) { Tweens().KillByTarget(&GetTransform(), i_Complete); }

// Expects a tween already built with its duration; Duration is used here only to place the jump.
// With StartTime 0.25 and Duration 2 it goes to 0.5 seconds.
void AnimatorBase::Play(th::Tween i_Tween) {
    i_Tween.SetEase(Ease).SetLoops(LoopCount, LoopType);
    Tween = i_Tween;
    SetId(Tween);
    if (StartTime > 0 && StartTime < 1) Tween.Goto(StartTime * Duration, true);
}

th::TweenSystem& AnimatorBase::Tweens() const { return GetEngine().GetOrAddSystem<th::TweenSystem>(); }

void AnimatorBase::Reflect(th::Reflector<AnimatorBase>& r) {
    r.Field("Id", &AnimatorBase::Id)
        .Field("PlayWhenEnabled", &AnimatorBase::PlayWhenEnabled)
        .Field("IsRelative", &AnimatorBase::IsRelative)
        .Field("RandomStartTime", &AnimatorBase::RandomStartTime)
        .Field("StartTime", &AnimatorBase::StartTime)
        .Field("Duration", &AnimatorBase::Duration)
        .Field("Ease", &AnimatorBase::Ease)
        .Field("LoopType", &AnimatorBase::LoopType)
        .Field("UpdateType", &AnimatorBase::UpdateType)
        .Field("UpdateFrameIndependant", &AnimatorBase::UpdateFrameIndependant)
        .Field("LoopCount", &AnimatorBase::LoopCount);
}

} // namespace VelmoraSDKSlim
