/*
 * Looks up what ad units need through their engine or the settings asset.
 */
#include "kit/ads/AdapterSupport.h"

#include <stdexcept>

#include "kit/config/GameSettings.h"
#include "platform/core/RunMode.h"

namespace VelmoraSDKSlim::AdapterSupport {

th::IMaxSdk& MaxSdk(const th::Component& i_Unit) { return th::IMaxSdk::Of(i_Unit.GetEngine()); }

const AdsMediationEditor& AdsSettings() {
    // Looked up on each call, and the result refers into the settings object, so it is valid only
    // as long as that object.
    const GameSettings* settings = GameSettings::Instance();
    if (!settings)
        throw std::logic_error("ads: no GameSettings asset is loaded or packaged (config/GameSettings.json)");
    return settings->AdsMediation;
}

bool IsEditor(const th::Component& i_Unit) { return th::RunMode::IsEditor(i_Unit.GetEngine()); }

} // namespace VelmoraSDKSlim::AdapterSupport
