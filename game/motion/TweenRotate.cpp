#include "game/motion/TweenRotate.h"

#include "platform/core/Engine.h"
#include "platform/tween/TweenSystem.h"

void TweenRotate::OnEnable() {
    th::Component::OnEnable();
    // Numeric Euler angles, so 360 degrees is a whole turn; each incremental loop adds another.
    // Linear, so the spin keeps one speed through and between the turns.
    GetEngine()
        .GetOrAddSystem<th::TweenSystem>()
        .Rotate(GetTransform(), Axis * 360.f, SpinDurration, th::eRotateMode::FastBeyond360)
        .SetEase(th::eEase::Linear)
        .SetDelay(k_StartDelay)
        .SetLoops(-1, th::eLoopType::Incremental);
}

void TweenRotate::OnDisable() {
    th::Component::OnDisable();
    GetEngine().GetOrAddSystem<th::TweenSystem>().KillByTarget(&GetTransform(), false);
}
