/*
 * Holds the parts of the game manager that reach other managers or engine systems. The managers
 * are looked up through the root on each call and not kept here.
 */
#include "kit/gameflow/GameManagerBase.h"

#include "kit/core/ManagerAccess.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenSystem.h"

namespace VelmoraSDKSlim::GameManagerV1 {

int GameManagerBase::MaxContinueAmount() const {
    return RootRemoteSettings().FirebaseRemoteConfig.MaxContinueAmount.Value();
}

void GameManagerBase::SetMaxContinueAmount(int i_Value) {
    RootRemoteSettings().FirebaseRemoteConfig.MaxContinueAmount.SetValue(i_Value);
}

StorageManagerBase& GameManagerBase::Storage() { return RootStorage(); }

IGameFlowAnalytics& GameManagerBase::Analytics() { return RootGameFlowAnalytics(); }

void GameManagerBase::KillTweensExcept(const std::vector<int>& i_Ids) {
    // The span only views the caller's vector, so the ids must stay in place during the call.
    GetEngine().GetOrAddSystem<th::TweenSystem>().KillAllExcept(
        std::span<const int>(i_Ids.data(), i_Ids.size()));
}

// Nothing is created or logged when the template is null, which is what the base class returns.
void GameManagerBase::SpawnFrameRateOverlay() {
    if (const th::Template* overlay = FrameRateOverlayTemplate()) {
        th::Instantiate(*overlay);
        th::Log::Info("GameManager: frame-rate overlay shown");
    }
}

} // namespace VelmoraSDKSlim::GameManagerV1
