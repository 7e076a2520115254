// The ironSource adapter and its units: requests that do nothing, and the translation of
// ironSource's notifications (direct or handed to the main thread) into holder events.
#include "kit/ads/IronSourceMediation.h"

#include <any>
#include <string>
#include <utility>

#include "kit/ads/AdapterSupport.h"
#include "kit/ads/AdsManager.h"
#include "kit/sound/AudioUtils.h"

namespace VelmoraSDKSlim {

namespace {
// The placeholder error reports its code as an untyped text.
IAdNetworkError FromCode(const IronSourceError& i_Error) {
    // The pointer form of any_cast gives null for a code of another type instead of throwing, so
    // such an error would carry an empty code. Here the code comes out as "100".
    const std::any code = i_Error.getCode();
    const std::string* text = std::any_cast<std::string>(&code);
    return IAdNetworkError(text ? *text : std::string(), i_Error.getDescription());
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Adapter

void IronSourceMediation::SetRefs() {
    th::GameObject& object = GetGameObject();
    // A reference that is already set is kept, so repeated calls only look for the units still
    // absent. The types are written with their namespace because the members share their names.
    if (!IronSourceBanner)
        IronSourceBanner = object.GetComponentInChildren<VelmoraSDKSlim::IronSourceBanner>(true);
    if (!IronSourceInterstitial)
        IronSourceInterstitial = object.GetComponentInChildren<VelmoraSDKSlim::IronSourceInterstitial>(true);
    if (!IronSourceRewardVideo)
        IronSourceRewardVideo = object.GetComponentInChildren<VelmoraSDKSlim::IronSourceRewardVideo>(true);
}

// ---------------------------------------------------------------------------------------------
// Banner

const std::string& IronSourceBanner::AdUnitId() const {
    return AdapterSupport::AdsSettings().IronSourceAppId();
}

void IronSourceBanner::OnBannerAdScreenPresentedEvent(const std::string&) {
    // ShowBanner drops the holder it is given, so this stays null, and the reports stay silent,
    // until SimulateFailedBannerLoad supplies one.
    if (m_BannerEventsDummy) m_BannerEventsDummy->OnShown();
}

void IronSourceBanner::BannerAdScreenDismissedEvent() {
    if (m_BannerEventsDummy) m_BannerEventsDummy->OnHidden();
}

void IronSourceBanner::BannerAdDestroyedEvent() {
    if (!m_BannerEventsDummy) return;
    // A destroyed banner also counts as hidden, so a dismissal followed by a destruction raises
    // OnHidden twice.
    m_BannerEventsDummy->OnDestroyed();
    m_BannerEventsDummy->OnHidden();
}

void IronSourceBanner::BannerAdLoadFailedEvent(const IronSourceError& i_IronSourceError) {
    if (m_BannerEventsDummy) m_BannerEventsDummy->OnFailed(FromCode(i_IronSourceError));
}

void IronSourceBanner::SimulateFailedBannerLoad() {
    // The holder has to exist before the failure is reported, or the handler would drop it.
    AdapterSupport::EnsureHolder(m_BannerEventsDummy, AdsManager::BannerEventsGlobal);
    BannerAdLoadFailedEvent(IronSourceError(100, "Simulated Banner Error"));
}

// ---------------------------------------------------------------------------------------------
// Interstitial

void IronSourceInterstitial::OnInterstitialAdOpenedEvent() {
    // Raised at once, so it can overtake a Shown or Close still waiting for the main thread.
    if (m_InterstitialEventsDummy) m_InterstitialEventsDummy->OnOpened();
}

void IronSourceInterstitial::OnInterstitialAdShowFailedEvent(const IronSourceError& i_IronSourceError) {
    if (m_InterstitialEventsDummy) m_InterstitialEventsDummy->OnShownFailed(FromCode(i_IronSourceError));
}

void IronSourceInterstitial::OnInterstitialAdShowSucceededEvent() {
    // The holder is looked up when the posted work runs, not when the notification arrives. Muting
    // does not depend on there being a holder.
    AdapterSupport::PostToUnit(th::Ref<IronSourceInterstitial>(this), [](IronSourceInterstitial& unit) {
        if (unit.m_InterstitialEventsDummy) unit.m_InterstitialEventsDummy->OnShownSuccess();
        Utils::MuteAllAudioSources();
    });
}

void IronSourceInterstitial::OnInterstitialAdClosedEvent() {
    AdapterSupport::PostToUnit(th::Ref<IronSourceInterstitial>(this), [](IronSourceInterstitial& unit) {
        // Close subscribers run while the sound is still muted.
        if (unit.m_InterstitialEventsDummy) unit.m_InterstitialEventsDummy->OnClosed();
        Utils::UnMuteAllAudioSources();
    });
}

void IronSourceInterstitial::SimulateShownSuccessAndClose() {
    AdapterSupport::EnsureHolder(m_InterstitialEventsDummy, AdsManager::InterstitialEventsGlobal);
    OnInterstitialAdShowSucceededEvent();
    OnInterstitialAdClosedEvent();
}

void IronSourceInterstitial::SimulateFailedInterstitialLoad() {
    AdapterSupport::EnsureHolder(m_InterstitialEventsDummy, AdsManager::InterstitialEventsGlobal);
    // The load-failure handler is empty, so the lasting effect is the holder set above, which
    // later notifications will report through.
    OnInterstitialLoadFailedEvent(IronSourceError(100, "Simulated Interstitial Error"));
}

// ---------------------------------------------------------------------------------------------
// Rewarded video

void IronSourceRewardVideo::OnRewardedAdDisplayedEvent() {
    AdapterSupport::PostToUnit(th::Ref<IronSourceRewardVideo>(this), [](IronSourceRewardVideo& unit) {
        // Muting comes first here, unlike the interstitial, so Open subscribers already run in
        // silence.
        Utils::MuteAllAudioSources();
        if (unit.m_RewardVideoEventsDummy) unit.m_RewardVideoEventsDummy->OnOpened();
    });
}

void IronSourceRewardVideo::OnRewardedAdReceivedRewardEvent(const IronSourcePlacement&) {
    AdapterSupport::PostToUnit(th::Ref<IronSourceRewardVideo>(this), [](IronSourceRewardVideo& unit) {
        // The flag is touched only in posted work, which keeps it on the main thread without a
        // lock. It carries the reward over to the later Close.
        unit.m_IsRVSuccess = true;
        if (unit.m_RewardVideoEventsDummy) unit.m_RewardVideoEventsDummy->OnSuccess();
    });
}

void IronSourceRewardVideo::OnRewardedAdDismissedEvent() {
    // The delay leaves room for a late reward: dismissed at 0 s and rewarded at 0.02 s, the ad
    // still closes with true at about 0.05 s.
    AdapterSupport::PostToUnit(
        th::Ref<IronSourceRewardVideo>(this),
        [](IronSourceRewardVideo& unit) {
            if (unit.m_RewardVideoEventsDummy) unit.m_RewardVideoEventsDummy->OnClosed(unit.m_IsRVSuccess);
            // Cleared after OnClosed has read it, so one showing's reward does not carry into the
            // next.
            unit.m_IsRVSuccess = false;
            Utils::UnMuteAllAudioSources();
        },
        k_CloseDelaySeconds);
}

void IronSourceRewardVideo::OnRewardedAdFailedToDisplayEvent(const IronSourceError& i_IronSourceError) {
    // Converted before posting and captured by value, since the caller's error may be gone when
    // the work runs.
    IAdNetworkError error(i_IronSourceError.getErrorCode(), i_IronSourceError.getDescription());
    AdapterSupport::PostToUnit(th::Ref<IronSourceRewardVideo>(this), [error](IronSourceRewardVideo& unit) {
        if (unit.m_RewardVideoEventsDummy) unit.m_RewardVideoEventsDummy->OnFailed(error);
        Utils::UnMuteAllAudioSources();
    });
}

void IronSourceRewardVideo::SimulateShownSuccessAndClose() {
    AdapterSupport::EnsureHolder(m_RewardVideoEventsDummy, AdsManager::RewardVideoEventsGlobal);
    OnRewardedAdReceivedRewardEvent(IronSourcePlacement("Simulated", "Simulated", 100));
    OnRewardedAdDismissedEvent();
}

void IronSourceRewardVideo::SimulateFailedRewardVideoLoad() {
    AdapterSupport::EnsureHolder(m_RewardVideoEventsDummy, AdsManager::RewardVideoEventsGlobal);
    OnRewardedAdFailedToDisplayEvent(IronSourceError(100, "Simulated RewardVideo Error"));
    // The failure handler raises no Close itself; this does, with false unless a reward is still
    // waiting to be closed.
    OnRewardedAdDismissedEvent();
}

} // namespace VelmoraSDKSlim
