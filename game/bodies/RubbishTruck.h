#pragma once
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleSystem.h"

/// A truck that takes bodies and drives away. Its closing reaction is empty: the departure is
/// started from the scene (TruckAnimation calls GetIn). Main thread only.
class RubbishTruck : public th::Component {
public:
    th::Ref<th::ParticleSystem> SmokeFx;
    /// The moving truck.
    th::Ref<th::GameObject> TruckMesh;
    /// World units driven along the truck's forward direction, and seconds of driving.
    float Distance = 10;
    float Time = 2;

    static void Reflect(th::Reflector<RubbishTruck>& r) {
        r.Field("SmokeFx", &RubbishTruck::SmokeFx)
            .Field("TruckMesh", &RubbishTruck::TruckMesh)
            .Field("Distance", &RubbishTruck::Distance)
            .Field("Time", &RubbishTruck::Time);
    }

    /// The closing reaction of its disposal point: nothing.
    void BodyDisposed() {}
    /// Smoke now, and DriveAway 0.5 s later.
    void GetIn();
    /// Moves TruckMesh Distance along its forward direction over Time seconds, easing out.
    void DriveAway();

    static constexpr float k_DriveDelay = 0.5f;
};
