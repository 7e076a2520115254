/*
 * Shows MAX rewarded videos and reports them to the holder of the last accepted request. Static
 * handlers receive the SDK's notifications and post their work to the main thread, while the next
 * load is asked for on the notifying thread. m_IsRVSuccess links two of them: the reward sets it,
 * and the delayed Close reads it, passes it on and clears it for the next showing. The simulations
 * feed the same handlers.
 */
#include "kit/ads/MAXRewardVideo.h"

#include <utility>

#include "kit/ads/AdsManager.h"
#include "kit/sound/AudioUtils.h"

namespace VelmoraSDKSlim {

void MAXRewardVideo::Initialize() {
    // Only the subscriptions are guarded; a repeat call still asks for a load.
    if (m_Notifications.Empty()) {
        th::IMaxSdk& sdk = AdapterSupport::MaxSdk(*this);
        const th::Ref<MAXRewardVideo> self(this);
        m_Notifications.Add(sdk.OnRewardedAdFailedToDisplayEvent,
                            [self, &sdk](const std::string& i_AdUnitId, int i_ErrorCode) {
                                OnDisplayFailed(self, sdk, i_AdUnitId, i_ErrorCode);
                            });
        m_Notifications.Add(sdk.OnRewardedAdDisplayedEvent,
                            [self](const std::string&) { OnDisplayed(self); });
        m_Notifications.Add(sdk.OnRewardedAdHiddenEvent,
                            [self, &sdk](const std::string& i_AdUnitId) { OnHidden(self, sdk, i_AdUnitId); });
        m_Notifications.Add(sdk.OnRewardedAdReceivedRewardEvent,
                            [self](const std::string&, const th::MaxReward&) { OnReceivedReward(self); });
    }
    LoadRewardVideo();
}

bool MAXRewardVideo::IsRewardVideoAvailable() {
    return AdapterSupport::MaxSdk(*this).IsRewardedAdReady(
        AdapterSupport::AdsSettings().MAXRewardVideoAdUnitId());
}

void MAXRewardVideo::ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_RewardVideoCallbacks) {
    th::IMaxSdk& sdk = AdapterSupport::MaxSdk(*this);
    const std::string& adUnit = AdapterSupport::AdsSettings().MAXRewardVideoAdUnitId();
    // Returning before the holder is taken leaves the previous holder in place, so events still
    // due from an earlier showing reach the right listener.
    if (!AdapterSupport::IsEditor(*this) && !sdk.IsRewardedAdReady(adUnit)) return;
    m_RewardVideoEventsDummy = std::move(i_RewardVideoCallbacks);
    sdk.ShowRewardedAd(adUnit, m_RewardVideoEventsDummy ? m_RewardVideoEventsDummy->PlacementId : "None");
}

void MAXRewardVideo::LoadRewardVideo() {
    AdapterSupport::MaxSdk(*this).LoadRewardedAd(AdapterSupport::AdsSettings().MAXRewardVideoAdUnitId());
}

void MAXRewardVideo::OnDisplayed(const th::Ref<MAXRewardVideo>& i_Self) {
    AdapterSupport::PostToUnit(i_Self, [](MAXRewardVideo& unit) {
        // The sound is muted first, so audio that an Open listener starts is not covered by this
        // call.
        Utils::MuteAllAudioSources();
        if (unit.m_RewardVideoEventsDummy) unit.m_RewardVideoEventsDummy->OnOpened();
    });
}

void MAXRewardVideo::OnReceivedReward(const th::Ref<MAXRewardVideo>& i_Self) {
    AdapterSupport::PostToUnit(i_Self, [](MAXRewardVideo& unit) {
        // Stored as well as raised, because Close needs the result later.
        unit.m_IsRVSuccess = true;
        if (unit.m_RewardVideoEventsDummy) unit.m_RewardVideoEventsDummy->OnSuccess();
    });
}

void MAXRewardVideo::OnHidden(const th::Ref<MAXRewardVideo>& i_Self, th::IMaxSdk& i_Sdk,
                              const std::string& i_AdUnitId) {
    // Only Close is delayed. With a dismissal at 10.00 s and the reward's work run at 10.02 s,
    // Close is due at 10.05 s and passes true.
    AdapterSupport::PostToUnit(
        i_Self,
        [](MAXRewardVideo& unit) {
            // Read when the delayed work runs, not when it is posted; reading it earlier would
            // lose a reward that comes during the delay.
            const bool success = unit.m_IsRVSuccess;
            if (unit.m_RewardVideoEventsDummy) unit.m_RewardVideoEventsDummy->OnClosed(success);
            // Cleared after OnClosed, so a listener that asks IsRVSuccess during Close still gets
            // this showing's result.
            unit.m_IsRVSuccess = false;
            Utils::UnMuteAllAudioSources();
        },
        k_CloseDelaySeconds);
    // Does not wait for the delayed Close, so the next ad can begin loading meanwhile.
    i_Sdk.LoadRewardedAd(i_AdUnitId);
}

void MAXRewardVideo::OnDisplayFailed(const th::Ref<MAXRewardVideo>& i_Self, th::IMaxSdk& i_Sdk,
                                     const std::string& i_AdUnitId, int i_ErrorCode) {
    // Posted without the delay, and the ad unit id is copied because the work may outlive the
    // notification's argument.
    AdapterSupport::PostToUnit(i_Self, [adUnit = i_AdUnitId, i_ErrorCode](MAXRewardVideo& unit) {
        if (unit.m_RewardVideoEventsDummy)
            unit.m_RewardVideoEventsDummy->OnFailed(IAdNetworkError(i_ErrorCode, adUnit));
        Utils::UnMuteAllAudioSources();
    });
    i_Sdk.LoadRewardedAd(i_AdUnitId);
}

void MAXRewardVideo::SimulateShownSuccessAndClose() {
    AdapterSupport::EnsureHolder(m_RewardVideoEventsDummy, AdsManager::RewardVideoEventsGlobal);
    const th::Ref<MAXRewardVideo> self(this);
    // The display step is not simulated, so no Open is raised here; Success comes first and the
    // delayed Close then finds the flag set.
    OnReceivedReward(self);
    OnHidden(self, AdapterSupport::MaxSdk(*this), AdapterSupport::AdsSettings().MAXRewardVideoAdUnitId());
}

void MAXRewardVideo::SimulateFailedRewardVideoLoad() {
    AdapterSupport::EnsureHolder(m_RewardVideoEventsDummy, AdsManager::RewardVideoEventsGlobal);
    const th::Ref<MAXRewardVideo> self(this);
    th::IMaxSdk& sdk = AdapterSupport::MaxSdk(*this);
    const std::string& adUnit = AdapterSupport::AdsSettings().MAXRewardVideoAdUnitId();
    OnDisplayFailed(self, sdk, adUnit, 100);
    // The handler passes on the flag, which is false unless a reward was recorded and not yet
    // closed.
    OnHidden(self, sdk, adUnit);
}

void MAXRewardVideo::OnDestroy() {
    ::IRewardVideo::OnDestroy();
    // Done after the base class's own teardown; work already posted still holds its reference to
    // the unit and is not cancelled here.
    m_Notifications.Clear();
}

} // namespace VelmoraSDKSlim
