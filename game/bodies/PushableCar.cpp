/*
 * Switches the car's rigidbody from kinematic to dynamic, wakes it and retags its object; without
 * a rigidbody nothing changes.
 */
#include "game/bodies/PushableCar.h"

#include "platform/core/GameObject.h"

void PushableCar::BodyDisposed() {
    th::Rigidbody* car = CarRB.Get();
    if (!car) return;
    car->SetKinematic(false);
    car->WakeUp();
    car->GetGameObject().SetTag(k_PushableTag);
}
