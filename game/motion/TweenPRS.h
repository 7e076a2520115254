#pragma once
// An entrance (or a loop) of position, rotation and scale: when enabled, each part switched on
// jumps by its target away from where it stands and tweens back there. Disabled half-way, it keeps
// its displaced pose, which becomes the rest of the next entrance. Main thread only.
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTypes.h"

class TweenPRS : public th::Component {
public:
    bool DoPosition = true;
    bool DoRotation = false;
    bool DoScale = false;
    /// Seconds of each tween.
    float Durration = 0.5f;
    /// Offset of the start position from the rest, local units.
    th::Vector3 TargetPosition{0, 0, 0};
    /// Offset of the start rotation from the rest, Euler degrees.
    th::Vector3 TargetEuler{0, 0, 0};
    /// The start scale itself (not an offset).
    th::Vector3 TargetScale{0, 0, 0};
    int Loops = -1;
    th::eLoopType LoopType = th::eLoopType::Restart;
    th::eEase EaseType = th::eEase::Unset;
    float Delay = 0;

    void OnEnable() override;
    /// Kills the node's tweens without completing them.
    void OnDisable() override;
    /// The entrance: position, then rotation, then scale, each when switched on.
    void TweenIt();

    static void Reflect(th::Reflector<TweenPRS>& r);

private:
    th::Vector3 m_InitialPosition{0, 0, 0};
    th::Vector3 m_InitialScale{1, 1, 1};
    th::Vector3 m_InitialEuler{0, 0, 0};
};
