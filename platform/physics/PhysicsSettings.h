#pragma once
// World settings that a scene or a level brings with it, in effect while this component is
// enabled: layer pairs that pass through each other (carried bodies and their carrier, say).
// Disabling it lets the pairs meet again. Main thread only.
#include <vector>

#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"

namespace th {

struct LayerPair {
    int A = 0;
    int B = 0;
    static void Reflect(Reflector<LayerPair>& r) { r.Field("A", &LayerPair::A).Field("B", &LayerPair::B); }
};

class PhysicsSettings : public Component {
public:
    /// Pairs of collision layers (0 to 31) that do not meet.
    std::vector<LayerPair> IgnoreLayers;

    static void Reflect(Reflector<PhysicsSettings>& r) {
        r.Field("IgnoreLayers", &PhysicsSettings::IgnoreLayers);
    }

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace th
