#pragma once
// World settings that a scene or a level brings with it, in effect while this component is
// enabled: layer pairs that pass through each other (carried bodies and their carrier, say) and
// the solver's work per step. Disabling it puts the world back as it was. Main thread only.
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
    /// Constraint solver passes per physics step (more keeps long chains of joints tighter);
    /// 0 leaves the world's own.
    int SolverIterations = 0;

    static void Reflect(Reflector<PhysicsSettings>& r) {
        r.Field("IgnoreLayers", &PhysicsSettings::IgnoreLayers)
            .Field("SolverIterations", &PhysicsSettings::SolverIterations);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    int m_PreviousIterations = 0;
};

} // namespace th
