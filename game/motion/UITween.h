#pragma once
// A UI element's entrance: when enabled it starts away from its rest position (a fraction of the
// screen), small (InitialScale) and in StartColor, and tweens to rest, full size and EndColor.
// With DisableOnComplete it hides itself when the first of its tweens ends. Main thread only.
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenTypes.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

class UITween : public th::Component {
public:
    bool DoWhenEnabled = true;
    bool KillWhenEnabled = false;
    bool DisableOnComplete = false;
    /// Moved to the last place among its siblings when enabled (drawn on top).
    bool LastSiblingWhenEnabled = false;
    bool DoPosition = true;
    bool DoScale = false;
    bool DoColor = false;
    float Delay = 0;
    float Durration = 1;
    int Loop = 1;
    th::eLoopType LoopType = th::eLoopType::Restart;
    th::eEase EaseType = th::eEase::OutQuad;
    th::Vector3 InitialScale{0.1f, 0.1f, 0.1f};
    /// x and y as fractions of the screen's width and height, z as it is: the start's offset.
    th::Vector3 StartPosition{0, 0, 0};
    th::Color StartColor = th::Color::White();
    th::Color EndColor = th::Color::White();

    /// Captures the element, its anchored 3D position as the rest, and its image.
    void Awake() override;
    void OnEnable() override;
    /// Kills the tweens of the element (position, scale); a colour tween on the image goes on.
    void OnDisable() override;

    /// The tweens started by an enable, in the order position, scale, colour.
    void StartTweens();

    static void Reflect(th::Reflector<UITween>& r);

private:
    void Finish(th::Tween i_Tween);
    th::Vector3 Anchored() const;
    void SetAnchored(const th::Vector3& i_Position);

    th::Vector3 m_InitialPosition{0, 0, 0};
    th::Ref<th::RectTransform> m_Rect;
    th::Ref<th::Image> m_Image;
};
