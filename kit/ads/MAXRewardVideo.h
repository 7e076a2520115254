#pragma once
#include <memory>
#include <string>

#include "kit/ads/AdapterSupport.h"
#include "kit/ads/IRewardVideo.h"
#include "kit/ads/RewardVideoEvents.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Ref.h"

namespace VelmoraSDKSlim {

/// The MAX rewarded-video unit. Every event reaches the holder on the main thread: Open (after the
/// game's sound is muted), Success, Fail, and Close 0.05 s of real time after the dismissal, so a
/// reward reported just after the dismissal still counts. A dismissal or a display failure starts
/// the next load; a show with nothing ready is ignored. Main thread.
class MAXRewardVideo : public ::IRewardVideo {
public:
    /// Real seconds between the dismissal and Close.
    static constexpr float k_CloseDelaySeconds = 0.05f;

    /// Subscribes and starts the first load.
    void Initialize() override;
    bool IsRewardVideoAvailable() override;
    /// Takes the holder only when an ad is ready (or in the editor); the placement goes to the
    /// network as given, "None" included.
    void ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_RewardVideoCallbacks) override;
    void LoadRewardVideo();
    void SimulateShownSuccessAndClose() override;
    /// Fail with code 100, then Close without reward.
    void SimulateFailedRewardVideoLoad() override;
    void OnDestroy() override;

    const std::shared_ptr<RewardVideoEvents>& CurrentHolder() const { return m_RewardVideoEventsDummy; }
    /// The reward was earned during the current showing.
    bool IsRVSuccess() const { return m_IsRVSuccess; }

    static void Reflect(th::Reflector<MAXRewardVideo>&) {}

private:
    // The notification handlers: any thread, so they touch nothing but what they are given.
    static void OnDisplayed(const th::Ref<MAXRewardVideo>& i_Self);
    static void OnReceivedReward(const th::Ref<MAXRewardVideo>& i_Self);
    static void OnHidden(const th::Ref<MAXRewardVideo>& i_Self, th::IMaxSdk& i_Sdk,
                         const std::string& i_AdUnitId);
    static void OnDisplayFailed(const th::Ref<MAXRewardVideo>& i_Self, th::IMaxSdk& i_Sdk,
                                const std::string& i_AdUnitId, int i_ErrorCode);

    std::shared_ptr<RewardVideoEvents> m_RewardVideoEventsDummy;
    bool m_IsRVSuccess = false;
    AdapterSupport::Subscriptions m_Notifications;
};

} // namespace VelmoraSDKSlim
