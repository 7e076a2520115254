#pragma once
#include <memory>

#include "kit/ads/IRewardVideo.h"
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// The publisher stub's rewarded video: always available, and a show request raises nothing at all,
/// so a caller waiting for Close or Success waits for ever.
class TovanRewardVideo : public ::IRewardVideo {
public:
    void Initialize() override {}
    bool IsRewardVideoAvailable() override { return true; }
    void ShowRewardVideo(std::shared_ptr<RewardVideoEvents>) override {}
    void SimulateShownSuccessAndClose() override {}
    void SimulateFailedRewardVideoLoad() override {}

    static void Reflect(th::Reflector<TovanRewardVideo>&) {}
};

} // namespace VelmoraSDKSlim
