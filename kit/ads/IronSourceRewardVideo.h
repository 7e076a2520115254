#pragma once
#include <memory>

#include "kit/ads/IRewardVideo.h"
#include "kit/ads/IronSourceError.h"
#include "kit/ads/IronSourcePlacement.h"
#include "kit/ads/RewardVideoEvents.h"
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

/// The ironSource rewarded-video unit: requests do nothing and nothing is ever available. Every
/// handler hands its work to the main thread; the dismissal's Close waits 0.05 s of real time.
class IronSourceRewardVideo : public ::IRewardVideo {
public:
    static constexpr float k_CloseDelaySeconds = 0.05f;

    void Initialize() override {}
    bool IsRewardVideoAvailable() override { return false; }
    void ShowRewardVideo(std::shared_ptr<RewardVideoEvents>) override {}
    /// Success, then Close with true.
    void SimulateShownSuccessAndClose() override;
    /// Fail (code 100, "Dummy Description"), then Close with false.
    void SimulateFailedRewardVideoLoad() override;

    void OnRewardedAdLoadedEvent(bool) {}
    void OnRewardedAdDisplayedEvent();
    void OnRewardedAdReceivedRewardEvent(const IronSourcePlacement& i_Placement);
    void OnRewardedAdDismissedEvent();
    void OnRewardedAdFailedToDisplayEvent(const IronSourceError& i_IronSourceError);

    const std::shared_ptr<RewardVideoEvents>& CurrentHolder() const { return m_RewardVideoEventsDummy; }

    static void Reflect(th::Reflector<IronSourceRewardVideo>&) {}

private:
    std::shared_ptr<RewardVideoEvents> m_RewardVideoEventsDummy;
    bool m_IsRVSuccess = false;
};

} // namespace VelmoraSDKSlim
