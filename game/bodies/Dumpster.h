#pragma once
// A disposal point, on the scene object tagged "Dumpster" whose trigger marks its mouth: a plain
// dumpster with a lid, a rubbish truck or a car that turns pushable. Each throw takes one body off
// Capacity; the throw that leaves Capacity at 0 or less closes the point: the lid swings to its
// closed pose (unless there is no lid or CloseTween is off), then the closing reaction of
// DisposalType, ClosedFx and the tint. Main thread only.
#include "game/bodies/eDisposalOptions.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Ease.h"

class PushableCar;
class RubbishTruck;

class Dumpster : public th::Component {
public:
    eDisposalOptions DisposalType = eDisposalOptions::Dumpster;
    /// Animate the lid when closing.
    bool CloseTween = true;
    /// Parent of hidden trash props; each throw reveals the first and moves it last.
    th::Ref<th::GameObject> Trash;
    th::Ref<th::GameObject> DumbsterLid;
    /// The lid's closed pose, in the world.
    th::Ref<th::GameObject> DumbsterClosed;
    /// Seconds of the lid and tint tweens, and of the wait before the lid moves.
    float CloseTime = 0.5f;
    float CloseDelay = 0.5f;
    /// Easing of the lid tweens; Unset takes the tween library's default.
    th::eEase CloseEase = th::eEase::Unset;
    /// Full: entering its trigger no longer counts as reaching it.
    bool IsClosed = false;
    th::Ref<::PushableCar> PushableCar;
    th::Ref<::RubbishTruck> RubbishTruck;
    th::Ref<th::ParticleSystem> ThrowInFx;
    th::Ref<th::ParticleSystem> ClosedFx;
    /// Its material is tinted to TargetColor when the point closes.
    th::Ref<th::MeshRenderer> MeshMaterialToColor;
    th::Color TargetColor{0, 0, 0, 0};
    /// Gets the trigger "Action" at every throw.
    th::Ref<th::Animator> OnCloseAnimator;
    /// Bodies the point still takes.
    int Capacity = 1;

    static void Reflect(th::Reflector<Dumpster>& r);

    /// Takes one body: trash prop, ThrowInFx, Capacity − 1 (closing at 0 or less), "Action".
    void ThrowInAndClose();
    /// The closing sequence: the lid tweens, then DumpsterClosed (at once without them).
    void CloseDumpster();
    /// The closing reaction by DisposalType, ClosedFx and the tint.
    void DumpsterClosed();

    static constexpr const char* k_ActionTrigger = "Action";
    static constexpr float k_ShakeTime = 0.2f;
    static constexpr float k_ShakeStrength = 0.01f;
    static constexpr int k_ShakeVibrato = 10;
    static constexpr float k_ShakeRandomness = 90;
};
