#pragma once
#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/paint/WaterPainter.h"

/// Keeps a splash effect where the hose's water lands: on the water painter's last hit, shown only
/// while the water reaches the floor. Runs after every frame. Main thread only.
class WaterSplash : public th::Component {
public:
    th::Ref<th::WaterPainter> Painter;
    /// The effect moved to the landing point (a particle system, a ring).
    th::Ref<th::GameObject> Splash;

    static void Reflect(th::Reflector<WaterSplash>& r) {
        r.Field("Painter", &WaterSplash::Painter).Field("Splash", &WaterSplash::Splash);
    }

    void LateUpdate() override;
};
