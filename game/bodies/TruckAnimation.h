#pragma once
// The rubbish truck's animator states: "Parked" until its disposal point fires the "Action" trigger
// once it is full, then "GetIn", which starts the truck's departure. A throw that leaves room in
// the truck makes it bob instead. Main thread only.
#include "platform/anim/Animator.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Dumpster;
class RubbishTruck;

class TruckAnimation : public th::Component {
public:
    /// The animator that the disposal point's OnCloseAnimator names.
    th::Ref<th::Animator> Animator;
    th::Ref<RubbishTruck> Truck;
    /// The truck's disposal point; the truck leaves once it is closed (none: at the first "Action").
    th::Ref<Dumpster> Point;

    static void Reflect(th::Reflector<TruckAnimation>& r);

    void Update() override;

    static constexpr const char* k_Trigger = "Action";
    static constexpr const char* k_Parked = "Parked";
    static constexpr const char* k_GetIn = "GetIn";
};
