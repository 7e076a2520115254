/*
 * Takes thrown-in bodies until the capacity is used up, then closes. ThrowInAndClose counts each
 * throw, CloseDumpster moves the lid if there is one to animate, and DumpsterClosed then plays the
 * reaction that fits the disposal type.
 */
#include "game/bodies/Dumpster.h"

#include "game/bodies/PushableCar.h"
#include "game/bodies/RubbishTruck.h"
#include "game/sound/GameSounds.h"
#include "platform/tween/Tweens.h"

void Dumpster::Reflect(th::Reflector<Dumpster>& r) {
    r.Field("DisposalType", &Dumpster::DisposalType)
        .Field("CloseTween", &Dumpster::CloseTween)
        .Field("Trash", &Dumpster::Trash)
        .Field("DumbsterLid", &Dumpster::DumbsterLid)
        .Field("DumbsterClosed", &Dumpster::DumbsterClosed)
        .Field("CloseTime", &Dumpster::CloseTime)
        .Field("CloseDelay", &Dumpster::CloseDelay)
        .Field("CloseEase", &Dumpster::CloseEase)
        .Field("IsClosed", &Dumpster::IsClosed)
        .Field("PushableCar", &Dumpster::PushableCar)
        .Field("RubbishTruck", &Dumpster::RubbishTruck)
        .Field("ThrowInFx", &Dumpster::ThrowInFx)
        .Field("ClosedFx", &Dumpster::ClosedFx)
        .Field("MeshMaterialToColor", &Dumpster::MeshMaterialToColor)
        .Field("TargetColor", &Dumpster::TargetColor)
        .Field("OnCloseAnimator", &Dumpster::OnCloseAnimator)
        .Field("Capacity", &Dumpster::Capacity);
}

void Dumpster::ThrowInAndClose() {
    if (th::GameObject* trash = Trash.Get(); trash && trash->ChildCount() > 0) {
        // The prop shown goes to the end of the list, so the next throw takes the next one: A, B,
        // C becomes B, C, A.
        th::GameObject* prop = trash->Child(0);
        prop->SetActive(true);
        prop->SetAsLastSibling();
    }
    if (th::ParticleSystem* fx = ThrowInFx.Get()) fx->Play();
    GameSounds::Play(eGameSound::Throw);
    Capacity -= 1;
    // With a capacity of 2 the first throw leaves 1 and the point stays open; the second leaves 0
    // and closes it.
    if (Capacity <= 0) {
        // Set before the lid starts to move, so the point already reads as closed during the delay
        // and the tween.
        IsClosed = true;
        CloseDumpster();
    }
    if (th::Animator* animator = OnCloseAnimator.Get()) animator->SetTrigger(k_ActionTrigger);
}

void Dumpster::CloseDumpster() {
    th::GameObject* lid = DumbsterLid.Get();
    th::GameObject* closed = DumbsterClosed.Get();
    // With nothing to animate, the reaction follows at once.
    if (!lid || !CloseTween) {
        DumpsterClosed();
        return;
    }
    lid->SetActive(true);
    th::Transform& t = lid->GetTransform();
    // Without a closed pose the lid stays where it is; the reaction still follows the tween.
    const th::Quaternion rotation = closed ? closed->GetTransform().Rotation() : t.Rotation();
    const th::Vector3 position = closed ? closed->GetTransform().Position() : t.Position();
    // The tween ends later, when this object may be gone, so the callback goes through a reference
    // it can test.
    th::Ref<Dumpster> self(this);
    th::Tweens::Rotate(t, rotation, CloseTime).SetDelay(CloseDelay).SetEase(CloseEase).OnComplete([self] {
        if (Dumpster* d = self.Get()) d->DumpsterClosed();
    });
    // Same delay, time and ease as the rotation, so both end together; only the rotation carries
    // the callback, so the reaction runs once.
    th::Tweens::Move(t, position, CloseTime).SetDelay(CloseDelay).SetEase(CloseEase);
}

void Dumpster::DumpsterClosed() {
    switch (DisposalType) {
        case eDisposalOptions::Dumpster:
            th::Tweens::ShakePosition(GetTransform(), k_ShakeTime, k_ShakeStrength, k_ShakeVibrato,
                                      k_ShakeRandomness, false, true);
            break;
        case eDisposalOptions::PushableCar:
            // The leading :: names the class, which the member of the same name hides here.
            if (::PushableCar* car = PushableCar.Get()) car->BodyDisposed();
            break;
        case eDisposalOptions::RubbishTruck:
            if (::RubbishTruck* truck = RubbishTruck.Get()) truck->BodyDisposed();
            break;
    }
    if (th::ParticleSystem* fx = ClosedFx.Get()) fx->Play();
    GameSounds::Play(eGameSound::LidClosed);
    if (th::MeshRenderer* mesh = MeshMaterialToColor.Get()) {
        // The colour tween also outlives this call, so both its callbacks check that the mesh is
        // still there.
        th::Ref<th::MeshRenderer> ref(mesh);
        th::Tweens::To([ref] { return ref ? ref->GetMaterial().Color : th::Color(); },
                       [ref](const th::Color& i_C) {
                           if (ref) ref->GetMaterial().Color = i_C;
                       },
                       TargetColor, CloseTime)
            .SetEase(th::eEase::OutQuad)
            .SetTarget(mesh);
    }
}
