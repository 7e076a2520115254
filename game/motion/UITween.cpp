/*
 * Moves, scales and colours a UI element from a start state to its end state whenever it is
 * enabled. Awake caches the element, its rest position and its image; OnEnable clears old tweens
 * if asked and calls StartTweens, which writes each start value, builds the tween and passes it to
 * Finish for the common settings.
 */
#include "game/motion/UITween.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/tween/TweenEnumNames.h"
#include "platform/tween/TweenSystem.h"

void UITween::Awake() {
    th::Component::Awake();
    m_Rect = GetGameObject().GetComponent<th::RectTransform>();
    // Anchored reads m_Rect, so the element has to be fetched first. The rest is taken only here,
    // so an entrance cut short does not shift the next one.
    m_InitialPosition = Anchored();
    m_Image = GetGameObject().GetComponent<th::Image>();
}

void UITween::OnEnable() {
    th::Component::OnEnable();
    if (LastSiblingWhenEnabled) GetGameObject().SetAsLastSibling();
    th::TweenSystem& tweens = GetEngine().GetOrAddSystem<th::TweenSystem>();
    // Must come before StartTweens, or it would kill the tweens just made.
    if (KillWhenEnabled) tweens.KillByTarget(&GetTransform(), false);
    if (DoWhenEnabled) StartTweens();
}

void UITween::OnDisable() {
    th::Component::OnDisable();
    GetEngine().GetOrAddSystem<th::TweenSystem>().KillByTarget(&GetTransform(), false);
}

// Without a RectTransform this gives zero and SetAnchored does nothing, so the position tween has
// no visible effect.
th::Vector3 UITween::Anchored() const { return m_Rect ? m_Rect->AnchoredPosition3D() : th::Vector3(0, 0, 0); }

void UITween::SetAnchored(const th::Vector3& i_Position) {
    if (th::RectTransform* rect = m_Rect.Get()) rect->SetAnchoredPosition3D(i_Position);
}

void UITween::Finish(th::Tween i_Tween) {
    i_Tween.SetLoops(Loop, LoopType).SetEase(EaseType).SetDelay(Delay).OnComplete([this] {
        // DisableOnComplete is read when the tween ends, so a change made while it runs still
        // counts.
        if (DisableOnComplete) GetGameObject().SetActive(false);
    });
}

void UITween::StartTweens() {
    th::TweenSystem& tweens = GetEngine().GetOrAddSystem<th::TweenSystem>();
    th::Transform& t = GetTransform();
    if (DoPosition) {
        const th::Screen* screen = GetEngine().FindSystem<th::Screen>();
        const float w = screen ? static_cast<float>(screen->Width) : 0.f;
        const float h = screen ? static_cast<float>(screen->Height) : 0.f;
        // On a 1080 pixel wide screen, StartPosition.x = -1 and a rest x of 40 give a start at
        // -1040. Without a screen, x and y start at the rest.
        SetAnchored(th::Vector3(StartPosition.x * w, StartPosition.y * h, StartPosition.z) +
                    m_InitialPosition);
        th::Tween move =
            tweens.To([this] { return Anchored(); }, [this](const th::Vector3& p) { SetAnchored(p); },
                      m_InitialPosition, Durration);
        // To receives only lambdas, so the target is set by hand; OnDisable and KillWhenEnabled
        // find the tween by it.
        move.SetTarget(&t, GetGameObject().Life());
        Finish(move);
    }
    if (DoScale) {
        t.SetLocalScale(InitialScale);
        // The end is always scale 1, whatever scale the element had before.
        Finish(tweens.ScaleTo(t, {1, 1, 1}, Durration));
    }
    if (DoColor && m_Image) {
        m_Image->Colour = StartColor;
        // The lambdas hold their own Ref and test it on each call, so an image that is gone is not
        // written to.
        th::Ref<th::Image> image = m_Image;
        th::Tween colour = tweens.To([image] { return image ? image->Colour : th::Color::White(); },
                                     [image](const th::Color& c) {
                                         if (image) image->Colour = c;
                                     },
                                     EndColor, Durration);
        colour.SetTarget(image.Get());
        Finish(colour);
    }
}

void UITween::Reflect(th::Reflector<UITween>& r) {
    r.Field("DoWhenEnabled", &UITween::DoWhenEnabled)
        .Field("KillWhenEnabled", &UITween::KillWhenEnabled)
        .Field("DisableOnComplete", &UITween::DisableOnComplete)
        .Field("LastSiblingWhenEnabled", &UITween::LastSiblingWhenEnabled)
        .Field("DoPosition", &UITween::DoPosition)
        .Field("DoScale", &UITween::DoScale)
        .Field("DoColor", &UITween::DoColor)
        .Field("Delay", &UITween::Delay)
        .Field("Durration", &UITween::Durration)
        .Field("Loop", &UITween::Loop)
        .Field("LoopType", &UITween::LoopType)
        .Field("EaseType", &UITween::EaseType)
        .Field("InitialScale", &UITween::InitialScale)
        .Field("StartPosition", &UITween::StartPosition)
        .Field("StartColor", &UITween::StartColor)
        .Field("EndColor", &UITween::EndColor);
}
