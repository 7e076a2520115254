#pragma once
// Base of the tween-driven animators (AnchorMover, Mover, Rotator, Scaler, TextBlinker): a rest
// value captured at creation, put back when enabled and at every game reset, and a tween towards
// the subclass's target started when enabled (PlayWhenEnabled) or by StartAnimation. The node's
// tweens are those whose target is the object's transform. Main thread only.
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenTypes.h"

namespace th {
class TweenSystem;
}

namespace VelmoraSDKSlim {

class AnimatorBase : public th::Component {
public:
    /// No id: the tween keeps none.
    static constexpr int k_NoId = -9999;

    int Id = k_NoId;
    bool PlayWhenEnabled = false;
    /// The target is an offset from the value the tween starts at (subclasses that honour it).
    bool IsRelative = false;
    /// StartTime drawn in [0, 1] at creation.
    bool RandomStartTime = false;
    /// Where the tween starts, as a fraction of Duration (only strictly between 0 and 1 counts).
    float StartTime = 0;
    /// Seconds of one cycle.
    float Duration = 1;
    th::eEase Ease = th::eEase::Linear;
    th::eLoopType LoopType = th::eLoopType::Restart;
    th::eTweenUpdate UpdateType = th::eTweenUpdate::Normal;
    /// Scaler: unscaled time.
    bool UpdateFrameIndependant = false;
    /// Cycles, -1 endless.
    int LoopCount = -1;
    /// The running tween.
    th::Tween Tween;

    /// Draws StartTime when RandomStartTime; subclasses then capture their rest value.
    void Awake() override;
    void Start() override;
    virtual void SetRestartAction() {}
    /// ResetValues follows the game's reset while enabled; enabling puts the rest value back and,
    /// with PlayWhenEnabled, starts the animation.
    void OnEnable() override;
    /// Stops following resets, then StopAnimation.
    void OnDisable() override;
    /// The node's tweens completed and killed; subclasses then put their rest value back.
    virtual void ResetValues();
    /// The node's tweens completed and killed; subclasses then build Tween.
    virtual void StartAnimation();
    virtual void StopAnimation();
    /// Gives i_Tween the id Id unless it is k_NoId.
    virtual void SetId(th::Tween& i_Tween);

    static void Reflect(th::Reflector<AnimatorBase>& r);

protected:
    /// Kills the tweens whose target is this object's transform, completing them first.
    void KillNodeTweens(bool i_Complete);
    /// Duration, ease and loops on a freshly built tween; then its id and the jump to StartTime.
    void Play(th::Tween i_Tween);
    th::TweenSystem& Tweens() const;
};

} // namespace VelmoraSDKSlim
