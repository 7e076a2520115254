// The five animators over AnimatorBase.
#include "kit/motion/AnchorMover.h"
#include "kit/motion/Mover.h"
#include "kit/motion/Rotator.h"
#include "kit/motion/Scaler.h"
#include "kit/motion/TextBlinker.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenSystem.h"

namespace VelmoraSDKSlim {

// ----- Mover

void Mover::Awake() {
    AnimatorBase::Awake();
    const th::Transform& t = GetTransform();
    // Captured in the space that ResetValues and StartAnimation use, so IsLocal must keep its
    // value after creation; otherwise a local position would be written back as a world one.
    m_InitialPosition = IsLocal ? t.LocalPosition() : t.Position();
}

void Mover::ResetValues() {
    // Ending the tweens comes first: completing one can move the object, which would undo a rest
    // position written earlier.
    AnimatorBase::ResetValues();
    th::Transform& t = GetTransform();
    if (IsLocal)
        t.SetLocalPosition(m_InitialPosition);
    else
        t.SetPosition(m_InitialPosition);
}

void Mover::StartAnimation() {
    AnimatorBase::StartAnimation();
    // The completed tween may have left the object away from rest. Without this step a relative
    // move would add up: with rest x 0 and offset 3, a second start from 3 would aim at 6.
    ResetValues();
    th::Transform& t = GetTransform();
    th::Tween tween =
        IsLocal ? Tweens().MoveLocal(t, FinalPosition, Duration) : Tweens().Move(t, FinalPosition, Duration);
    tween.SetRelative(IsRelative);
    Play(tween);
}

// ----- AnchorMover

void AnchorMover::Capture() {
    // Runs from ResetValues, which OnEnable calls before starting the animation, so the first call
    // sees the position before this animator has moved it. The flag keeps later calls from taking
    // a position reached during the animation as the rest position.
    if (m_Captured) return;
    m_Captured = true;
    m_Rect = GetGameObject().GetComponent<th::RectTransform>();
    m_RestPosition = Anchored();
}

th::Vector3 AnchorMover::Anchored() const {
    const th::RectTransform* rect = m_Rect.Get();
    // Without a RectTransform the rest position is zero and SetAnchored does nothing, so the tween
    // runs without effect.
    return rect ? rect->AnchoredPosition3D() : th::Vector3(0, 0, 0);
}

void AnchorMover::SetAnchored(const th::Vector3& i_Position) {
    if (th::RectTransform* rect = m_Rect.Get()) rect->SetAnchoredPosition3D(i_Position);
}

void AnchorMover::ResetValues() {
    AnimatorBase::ResetValues();
    Capture();
    SetAnchored(m_RestPosition);
}

void AnchorMover::StartAnimation() {
    AnimatorBase::StartAnimation();
    ResetValues();
    th::Tween tween = Tweens().To([this] { return Anchored(); },
                                  [this](const th::Vector3& p) { SetAnchored(p); }, FinalPosition, Duration);
    // A tween built from a getter and a setter has no transform of its own. Setting it as the
    // target is what lets KillNodeTweens find this tween on reset and stop.
    tween.SetTarget(&GetTransform(), GetGameObject().Life()).SetRelative(IsRelative);
    Play(tween);
}

// ----- Rotator

void Rotator::Awake() {
    AnimatorBase::Awake();
    const th::Transform& t = GetTransform();
    m_InitialRotation = IsLocal ? t.LocalRotation() : t.Rotation();
}

void Rotator::ResetValues() {
    AnimatorBase::ResetValues();
    th::Transform& t = GetTransform();
    if (IsLocal)
        t.SetLocalRotation(m_InitialRotation);
    else
        t.SetRotation(m_InitialRotation);
}

void Rotator::StartAnimation() {
    // Unlike Mover, this does not restore the rest value first: the turn sets out from the
    // rotation the object has at the call, which is the rest rotation when OnEnable makes it.
    AnimatorBase::StartAnimation();
    th::Transform& t = GetTransform();
    th::Tween tween =
        IsLocal ? Tweens().RotateLocal(t, FinalLocalRotation, Duration, th::eRotateMode::LocalAxisAdd)
                : Tweens().Rotate(t, FinalLocalRotation, Duration, th::eRotateMode::LocalAxisAdd);
    tween.SetRelative(IsRelative);
    Play(tween);
}

// ----- Scaler

void Scaler::Awake() {
    AnimatorBase::Awake();
    m_InitialScale = GetTransform().LocalScale();
}

void Scaler::ResetValues() {
    AnimatorBase::ResetValues();
    GetTransform().SetLocalScale(m_InitialScale);
}

void Scaler::StartAnimation() {
    AnimatorBase::StartAnimation();
    // InitialScale is a chosen starting point, while m_InitialScale is the scale captured at
    // creation that ResetValues restores. It is written before the tween is built so that the
    // tween sets out from it: with InitialScale 0.5 and a relative FinalScale of 0.25, the scale
    // ends at 0.75. With the switch off, the current scale is the start.
    if (SetInitialScaleStart) GetTransform().SetLocalScale(InitialScale);
    th::Tween tween = Tweens().ScaleTo(GetTransform(), FinalScale, Duration);
    tween.SetRelative(IsRelative).SetUpdate(UpdateType, UpdateFrameIndependant);
    Play(tween);
}

// ----- TextBlinker

th::Tween TextBlinker::ColourTo(const th::Color& i_Colour, float i_Duration) {
    th::Text* text = Text.Get();
    if (!text) return {};
    // The accessors keep a reference and test it at each call; once it is empty, the getter gives
    // white and the setter does nothing.
    th::Ref<th::Text> label(text);
    return Tweens()
        .To([label] { return label ? label->Colour : th::Color::White(); },
            [label](const th::Color& c) {
                if (label) label->Colour = c;
            },
            i_Colour, i_Duration)
        .SetTarget(text);
}

void TextBlinker::Awake() {
    AnimatorBase::Awake();
    ColourTo(Initial, 0);
}

void TextBlinker::ResetValues() {
    AnimatorBase::ResetValues();
    ColourTo(Initial, 0);
}

void TextBlinker::StartAnimation() {
    AnimatorBase::StartAnimation();
    // Without a text ColourTo returns an empty tween, which tests false, so Play is skipped and
    // Tween stays as it was.
    if (th::Tween tween = ColourTo(Final, Duration)) Play(tween);
}

} // namespace VelmoraSDKSlim
