/*
 * Polls the animator every frame for the throw trigger and lets the disposal point's IsClosed
 * decide between a bob and the departure.
 */
#include "game/bodies/TruckAnimation.h"

#include "game/bodies/Dumpster.h"
#include "game/bodies/RubbishTruck.h"
#include "platform/tween/Tweens.h"

void TruckAnimation::Reflect(th::Reflector<TruckAnimation>& r) {
    r.Field("Animator", &TruckAnimation::Animator)
        .Field("Truck", &TruckAnimation::Truck)
        .Field("Point", &TruckAnimation::Point);
}

void TruckAnimation::Update() {
    Component::Update();
    th::Animator* animator = Animator.Get();
    // The trigger is consumed before the state is tested, so one that arrives in "GetIn" is used
    // up and cannot start a second departure.
    if (!animator || !animator->ConsumeTrigger(k_Trigger) || animator->IsInState(k_GetIn)) return;
    const Dumpster* point = Point.Get();
    if (point && !point->IsClosed) {
        // Room left: the truck takes the body with a bob of its load.
        if (RubbishTruck* truck = Truck.Get())
            if (th::GameObject* mesh = truck->TruckMesh.Get())
                th::Tweens::ShakePosition(mesh->GetTransform(), 0.3f, th::Vector3(0, 0.08f, 0), 8, 20);
        return;
    }
    // Set before GetIn runs; from here on the state test above ends Update early.
    animator->SetState(k_GetIn);
    if (RubbishTruck* truck = Truck.Get()) truck->GetIn();
}
