/*
 * Gives an engine its single haptics facility and refuses a null one, because Haptics()
 * dereferences the pointer unchecked.
 */
#include "kit/sound/HapticsSystem.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/device/RecordingHaptics.h"

namespace VelmoraSDKSlim {

HapticsSystem::HapticsSystem() : m_Haptics(std::make_unique<th::RecordingHaptics>()) {}

HapticsSystem::HapticsSystem(std::unique_ptr<th::IHaptics> i_Haptics) : m_Haptics(std::move(i_Haptics)) {
    // Tests the member, because the move has already emptied i_Haptics.
    if (!m_Haptics) throw std::invalid_argument("HapticsSystem: no haptics facility given");
}

HapticsSystem& HapticsSystem::Of(th::Engine& i_Engine) { return i_Engine.GetOrAddSystem<HapticsSystem>(); }

} // namespace VelmoraSDKSlim
