/*
 * Each part that is switched on reads its current value as the rest, writes the displaced start
 * and tweens back to the rest, all within TweenIt.
 */
#include "game/motion/TweenPRS.h"

#include "platform/core/Engine.h"
#include "platform/tween/TweenEnumNames.h"
#include "platform/tween/TweenSystem.h"

void TweenPRS::OnEnable() {
    th::Component::OnEnable();
    TweenIt();
}

void TweenPRS::OnDisable() {
    th::Component::OnDisable();
    // The transform is the key, so tweens of other components that target it end too, such as
    // UITween's position move.
    GetEngine().GetOrAddSystem<th::TweenSystem>().KillByTarget(&GetTransform(), false);
}

void TweenPRS::TweenIt() {
    th::TweenSystem& tweens = GetEngine().GetOrAddSystem<th::TweenSystem>();
    th::Transform& t = GetTransform();
    // Shared by the three parts, which therefore run side by side with the same ease, loops and
    // delay.
    auto settle = [&](th::Tween i_Tween) {
        i_Tween.SetEase(EaseType).SetLoops(Loops, LoopType).SetDelay(Delay);
    };
    if (DoPosition) {
        // The rest must be read before the jump: with a rest of (0, 5, 0) and a target of (0, 3,
        // 0) the object starts at (0, 8, 0) and ends at (0, 5, 0).
        m_InitialPosition = t.LocalPosition();
        t.SetLocalPosition(m_InitialPosition + TargetPosition);
        settle(tweens.MoveLocal(t, m_InitialPosition, Durration));
    }
    if (DoRotation) {
        m_InitialEuler = t.LocalEulerAngles();
        t.SetLocalEulerAngles(m_InitialEuler + TargetEuler);
        settle(tweens.RotateLocal(t, m_InitialEuler, Durration, th::eRotateMode::Fast));
    }
    if (DoScale) {
        m_InitialScale = t.LocalScale();
        t.SetLocalScale(TargetScale);
        settle(tweens.ScaleTo(t, m_InitialScale, Durration));
    }
}

void TweenPRS::Reflect(th::Reflector<TweenPRS>& r) {
    r.Field("DoPosition", &TweenPRS::DoPosition)
        .Field("DoRotation", &TweenPRS::DoRotation)
        .Field("DoScale", &TweenPRS::DoScale)
        .Field("Durration", &TweenPRS::Durration)
        .Field("TargetPosition", &TweenPRS::TargetPosition)
        .Field("TargetEuler", &TweenPRS::TargetEuler)
        .Field("TargetScale", &TweenPRS::TargetScale)
        .Field("Loops", &TweenPRS::Loops)
        .Field("LoopType", &TweenPRS::LoopType)
        .Field("EaseType", &TweenPRS::EaseType)
        .Field("Delay", &TweenPRS::Delay);
}
