#pragma once
// The engine's vibration facility, reachable as HapticsSystem::Of(engine).Haptics().
#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/device/IHaptics.h"

namespace th {
class Engine;
}

namespace VelmoraSDKSlim {

/// Holds the one haptics facility of an engine. Default-made it holds a th::RecordingHaptics (a
/// desktop cannot vibrate: each call is logged and recorded); a device build installs its own
/// before the first vibration. Lives as long as the engine. Main thread.
class HapticsSystem : public th::EngineSystem {
public:
    HapticsSystem();
    /// i_Haptics must not be null.
    explicit HapticsSystem(std::unique_ptr<th::IHaptics> i_Haptics);

    /// The engine's system, created (with the recording facility) on first use.
    static HapticsSystem& Of(th::Engine& i_Engine);

    th::IHaptics& Haptics() const { return *m_Haptics; }

private:
    std::unique_ptr<th::IHaptics> m_Haptics;
};

} // namespace VelmoraSDKSlim
