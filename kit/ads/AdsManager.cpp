/*
 * Takes advertising from creation to running ads, then gates and forwards requests to the adapter.
 * A remote update or the time-out leads to InitMediation, whose completion callback sets IsInit
 * and schedules the first banner and interstitial load. Each ad kind has one shared request
 * holder, refilled per accepted show request and passed to the adapter. Events come back through
 * the global holders, where the manager's own listeners update storage and relay banner changes.
 * Commands that show or load ads need IsInit first, and Unsubscribe must undo what OnCreatedEvent
 * hooked up.
 */
#include "kit/ads/AdsManager.h"

#include "kit/ads/MAXMediation.h"
#include "kit/config/Constants.h"
#include "kit/core/MainThreadDispatcher.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "kit/storage/StorageManagerBase.h"
#include "platform/core/RunMode.h"

namespace VelmoraSDKSlim {

AdsManager::AdsManager() = default;
AdsManager::~AdsManager() = default;

bool AdsManager::IsEditor() const { return th::RunMode::IsEditor(GetEngine()); }

// ---------------------------------------------------------------------------------------------
// Queries

bool AdsManager::IsAdsMediationRemotelyEnabled() const {
    // The master switch: starting the adapter and every show or load command depend on it, besides
    // the switch of the ad kind.
    return AdsAlwaysAvailableInEditor || RootRemoteSettings().FirebaseRemoteConfig.IsAdsEnabled.Value();
}
// Answers for the banner switch alone, so a caller that also needs the master switch tests both,
// as ShowBanner does. The interstitial and rewarded-video queries work the same way.
bool AdsManager::IsBannerRemotelyEnabled() const {
    return RootRemoteSettings().FirebaseRemoteConfig.IsBannerEnabled.Value() || AdsAlwaysAvailableInEditor;
}
bool AdsManager::IsInterstitialRemotelyEnabled() const {
    return RootRemoteSettings().FirebaseRemoteConfig.IsInterstitialEnabled.Value() ||
           AdsAlwaysAvailableInEditor;
}
bool AdsManager::IsRewardVideoRemotelyEnabled() const {
    return RootRemoteSettings().FirebaseRemoteConfig.IsRewardVideosEnabled.Value() ||
           AdsAlwaysAvailableInEditor;
}
bool AdsManager::IsInterstitialLoaded() const {
    ::IMediationNetwork* adapter = IMediationNetwork.Get();
    // The editor override is outside the parentheses, so it answers true even with no adapter or
    // before initialisation. The interstitial switch is not part of this answer; ShowInterstitial
    // tests it first.
    return (IsAdsMediationRemotelyEnabled() && IsInit && adapter && adapter->IsInterstitialAvailable()) ||
           AdsAlwaysAvailableInEditor;
}
bool AdsManager::IsRewardVideoLoaded() const {
    ::IMediationNetwork* adapter = IMediationNetwork.Get();
    return (IsAdsMediationRemotelyEnabled() && IsInit && adapter && adapter->IsRewardVideoAvailable()) ||
           AdsAlwaysAvailableInEditor;
}

// ---------------------------------------------------------------------------------------------
// Commands

void AdsManager::ShowBanner(const BannerShown& i_ShownCallback, const std::string& i_PlacementId,
                            const BannerHidden& i_HiddenCallback, const BannerFailed& i_FailedCallback,
                            const BannerDestroyed& i_DestroyedCallback) {
    // Checked before the holder is touched, so a request dropped here leaves the callbacks of an
    // earlier banner in place.
    if (!IsInit || !IsAdsMediationRemotelyEnabled() || !IsBannerRemotelyEnabled()) return;
    // One holder serves successive banner requests, so an accepted request replaces the previous
    // one's callbacks and placement.
    m_BannerEventsDummy->ResetCallbacks(BannerEventsGlobal, i_ShownCallback, i_HiddenCallback,
                                        i_FailedCallback, i_DestroyedCallback, i_PlacementId);
    if (::IMediationNetwork* adapter = IMediationNetwork.Get()) adapter->ShowBanner(m_BannerEventsDummy);
}

void AdsManager::HideBanner() {
    // The remote switches are left out on purpose of control: a banner already up can still be
    // hidden after its switch goes off. DestroyBanner follows the same rule.
    if (!IsInit) return;
    if (::IMediationNetwork* adapter = IMediationNetwork.Get()) adapter->HideBanner();
}

void AdsManager::DestroyBanner() {
    if (!IsInit) return;
    if (::IMediationNetwork* adapter = IMediationNetwork.Get()) adapter->DestroyBanner();
}

void AdsManager::LoadInterstitial() {
    if (!IsInit || !IsAdsMediationRemotelyEnabled() || !IsInterstitialRemotelyEnabled()) return;
    if (::IMediationNetwork* adapter = IMediationNetwork.Get()) adapter->LoadInterstitial();
}

void AdsManager::ShowInterstitial(const InterstitialShown& i_InterstitialShown,
                                  const std::string& i_PlacementId,
                                  const InterstitialOpen& i_InterstitialOpen,
                                  const InterstitialClose& i_InterstitialClose,
                                  const InterstitialShownFail& i_InterstitialShownFail) {
    if (!IsInit || !IsAdsMediationRemotelyEnabled() || !IsInterstitialRemotelyEnabled()) return;
    m_InterstitialEventsDummy->ResetCallbacks(InterstitialEventsGlobal, i_InterstitialShown,
                                              i_InterstitialOpen, i_InterstitialClose,
                                              i_InterstitialShownFail, i_PlacementId);
    // Nothing is queued: the load started here serves a later call, and the caller has to ask
    // again once an interstitial is ready.
    if (!IsInterstitialLoaded()) {
        LoadInterstitial();
        return;
    }
    // The type is qualified because the member of the same name hides it inside this class.
    VelmoraSDKSlim::AdsInterstitialPreview* preview = AdsInterstitialPreview.Get();
    // Availability is checked before the countdown and not again after it. The callback shares
    // ownership of the holder and looks the manager up when it runs, since the manager may be gone
    // by then.
    if (ShowInterstitialPreview && preview) {
        // The ad is asked for when the countdown ends, from whatever adapter is set by then.
        preview->Show([self = th::Ref<AdsManager>(this), holder = m_InterstitialEventsDummy] {
            if (AdsManager* manager = self.Get())
                if (::IMediationNetwork* adapter = manager->IMediationNetwork.Get())
                    adapter->ShowInterstitial(holder);
        });
        return;
    }
    // The null test matters even after the loaded check, which the editor override can pass
    // without an adapter.
    if (::IMediationNetwork* adapter = IMediationNetwork.Get())
        adapter->ShowInterstitial(m_InterstitialEventsDummy);
}

void AdsManager::ShowRewardVideo(const RewardVideoSuccess& i_SuccessCallback,
                                 const std::string& i_PlacementId, const RewardVideoOpen& i_OpenCallback,
                                 const RewardVideoClose& i_CloseCallback,
                                 const RewardVideoFail& i_FailCallback) {
    if (!IsInit || !IsAdsMediationRemotelyEnabled() || !IsRewardVideoRemotelyEnabled()) return;
    m_RewardVideoCallbacksDummy->ResetCallbacks(RewardVideoEventsGlobal, i_SuccessCallback, i_OpenCallback,
                                                i_CloseCallback, i_FailCallback, i_PlacementId);
    if (::IMediationNetwork* adapter = IMediationNetwork.Get())
        adapter->ShowRewardVideo(m_RewardVideoCallbacksDummy);
}

void AdsManager::ShowMediationDebugPanel() {
    // Does not wait for IsInit, so the call reaches the adapter even while initialisation is
    // pending or ads are switched off.
    if (::IMediationNetwork* adapter = IMediationNetwork.Get()) adapter->ShowMediationDebugger();
}

void AdsManager::ShowInterstitialOnLaunch() {
    // The switch is read again here, so a remote update that turned it off since InitMediation
    // suppresses the launch interstitial.
    if (RootRemoteSettings().FirebaseRemoteConfig.InterstitalSessionStartEnabled.Value())
        ShowInterstitial(nullptr, Constants::k_None, nullptr, nullptr, nullptr);
    // Runs once: the subscription goes whether or not an ad was shown, so later ready reports do
    // not bring up another one. It is removed from the adapter it was added to, as
    // IMediationNetwork can be set to a different one meanwhile.
    if (::IMediationNetwork* adapter = m_LaunchAdapter.Get())
        adapter->OnInterstitialAdReadyEvent().Remove(this, &AdsManager::ShowInterstitialOnLaunch);
    m_LaunchAdapter.Reset();
}

void AdsManager::ShowInterstitialTimedBased_Debug() {
    // Goes through the interstitial handler, whereas InvokeInterstitialShown calls
    // ShowInterstitial directly.
    InterstitialHandler.TryShowInterstitial(VelmoraSDKSlim::InterstitialHandler::InterstitialType::TimeBased);
}
void AdsManager::ShowInterstitialNormal_Debug() {
    InterstitialHandler.TryShowInterstitial(
        VelmoraSDKSlim::InterstitialHandler::InterstitialType::LevelCompleted);
}
void AdsManager::ShowRewardVideo_Debug() {
    ShowRewardVideo(nullptr, Constants::k_None, nullptr, nullptr, nullptr);
}
// With no request callbacks, the outcome is seen just by listeners on the global holder.
void AdsManager::InvokeInterstitialShown() {
    ShowInterstitial(nullptr, Constants::k_None, nullptr, nullptr, nullptr);
}
void AdsManager::InvokeBannerShown() { ShowBanner(nullptr, Constants::k_None, nullptr, nullptr, nullptr); }
void AdsManager::InvokeBannerHidden() { HideBanner(); }
void AdsManager::InvokeDestroyBanner() { DestroyBanner(); }

// ---------------------------------------------------------------------------------------------
// Start-up

void AdsManager::OnCreatedEvent() {
    Singleton<AdsManager>::OnCreatedEvent();
    // Cleared before any start-up step reads it; an authored true would otherwise override the
    // remote switches on a device.
    if (!IsEditor()) AdsAlwaysAvailableInEditor = false;
    SetRefs();
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Add(this, &AdsManager::OnFirebaseRemotConfigUpdated);
    BannerEventsGlobal.ShownEvent.Add(this, &AdsManager::onBannerShown);
    BannerEventsGlobal.HiddenEvent.Add(this, &AdsManager::onBannerHidden);
    InterstitialEventsGlobal.ShownEvent.Add(this, &AdsManager::onInterstitialShown);
    RewardVideoEventsGlobal.CloseEvent.Add(this, &AdsManager::onRewardVideoClosed);
    OnRewardVideoAvailabilityChange.Add(this, &AdsManager::onRewardVideoAvailabilityChange);
    m_Subscribed = true;
    // Scheduled under a name so that a remote update arriving first can cancel it.
    Invoke([this] { RemoteConfigTimeout(); }, static_cast<float>(RemoteConfigTimeoutSeconds),
           k_TimeoutInvokeName);
}

void AdsManager::SetRefs() {
    // An adapter set on the scene object wins; the search among the children runs just when the
    // reference is empty.
    if (!IMediationNetwork) SetIMediationRefs();
    if (!GetGameObject().GetComponent<MainThreadDispatcher>())
        GetGameObject().AddComponent<MainThreadDispatcher>();
}

void AdsManager::SetIMediationRefs() {
    // Looks for the MAX adapter type alone, so an adapter of another type has to be set on the
    // scene object.
    IMediationNetwork = GetGameObject().GetComponentInChildren<MAXMediation>(true);
}

void AdsManager::OnFirebaseRemotConfigUpdated(bool) {
    // The time-out is cancelled even if this update leaves ads off, so the next attempt to start
    // then comes from a later update.
    CancelInvoke(k_TimeoutInvokeName);
    InitMediation();
}

void AdsManager::RemoteConfigTimeout() { InitMediation(); }

void AdsManager::InitMediation() {
    ::IMediationNetwork* adapter = IMediationNetwork.Get();
    // The flag is set only when the adapter really starts: ads off now may start at a later update.
    if (!adapter || !IsAdsMediationRemotelyEnabled() || m_WasInitMediationCalled) return;
    // Set before Init is called, so an update arriving while the adapter is still starting cannot
    // start it twice.
    m_WasInitMediationCalled = true;
    // Subscribed before Init, so a ready report raised during start-up is not missed. The adapter
    // is remembered for the later removal.
    if (RootRemoteSettings().FirebaseRemoteConfig.InterstitalSessionStartEnabled.Value()) {
        adapter->OnInterstitialAdReadyEvent().Add(this, &AdsManager::ShowInterstitialOnLaunch);
        m_LaunchAdapter = adapter;
    }
    // Initialisation may finish after the manager is destroyed, so the callback holds a reference
    // and tests it instead of capturing the bare pointer.
    adapter->Init([self = th::Ref<AdsManager>(this)] {
        if (AdsManager* manager = self.Get()) manager->onAdsMediationInitialized();
    });
}

void AdsManager::onAdsMediationInitialized() {
    // Set before the event is raised, so listeners can issue ad commands from their handlers
    // without having them dropped.
    IsInit = true;
    OnAdsMediationInitialized.Raise();
    Invoke([this] { DelayedStart(); }, BannerDelayStart, "DelayedStart");
}

void AdsManager::DelayedStart() {
    // The switches are read after the delay, so remote values that arrived since initialisation
    // count.
    if (IsBannerRemotelyEnabled() && AutoShowBanner)
        ShowBanner(nullptr, Constants::k_None, nullptr, nullptr, nullptr);
    // Loading ahead matters because ShowInterstitial drops a request that finds nothing loaded.
    if (IsInterstitialRemotelyEnabled()) LoadInterstitial();
}

// ---------------------------------------------------------------------------------------------
// Global listeners

void AdsManager::onBannerShown(const std::string&) { OnBannerShown.Raise(); }
// Relays the holder's event to the static one, leaving out the placement.
void AdsManager::onBannerHidden(const std::string&) { OnBannerHidden.Raise(); }

void AdsManager::onInterstitialShown(const std::string&) {
    StorageManagerBase& storage = RootStorage();
    storage.SetTotalInterstitialsWatched(StorageManagerBase::CountedUp(storage.TotalInterstitialsWatched()));
    // Overwrites the counter instead of adding to it: with 20 left and a setting of 30, it becomes
    // 30, not 50.
    storage.InterstitialCoolDownCounter =
        RootRemoteSettings().FirebaseRemoteConfig.InterstitialCoolDown.Value();
}

void AdsManager::onRewardVideoClosed(const std::string&, bool i_IsRVSuccess) {
    // A video closed without success neither counts as watched nor touches the cool-down.
    if (!i_IsRVSuccess) return;
    StorageManagerBase& storage = RootStorage();
    storage.SetTotalVideosWatched(StorageManagerBase::CountedUp(storage.TotalVideosWatched()));
    // Shares the counter with interstitials but takes its own setting, so a rewarded video also
    // replaces whatever an earlier interstitial left there.
    storage.InterstitialCoolDownCounter =
        RootRemoteSettings().FirebaseRemoteConfig.RewardVideoCoolDown.Value();
}

void AdsManager::onRewardVideoAvailabilityChange(bool) {}

// ---------------------------------------------------------------------------------------------
// Hooks

void AdsManager::Update() {
    Singleton<AdsManager>::Update();
    // The countdown stands still until initialisation, so the first poll comes about two game
    // seconds after it.
    if (!IsInit) return;
    m_RVAvailbilityCounterChecker -= GetEngine().GetTime().DeltaTime;
    if (m_RVAvailbilityCounterChecker > 0) return;
    // Restarts from the full interval: if 0.05 s is left and the frame takes 0.2 s, the 0.15 s
    // overshoot is dropped and the next poll is again 2 s away.
    m_RVAvailbilityCounterChecker = k_RVAvailbilityCounterCheckerTimer;
    const bool loaded = IsRewardVideoLoaded();
    // The stored state starts as false, so the first poll raises the event just when a video is
    // already available.
    if (loaded == m_RVAvailabilityState) return;
    m_RVAvailabilityState = loaded;
    OnRewardVideoAvailabilityChange.Raise(loaded);
}

void AdsManager::OnApplicationPause(bool i_Paused) {
    Singleton<AdsManager>::OnApplicationPause(i_Paused);
    if (IsEditor()) return;
    // Not tied to IsInit, so the adapter hears of pauses that happen while it is still
    // initialising.
    if (::IMediationNetwork* adapter = IMediationNetwork.Get()) adapter->OnAppPause(i_Paused);
}

void AdsManager::OnDestroy() {
    Singleton<AdsManager>::OnDestroy();
    // Removed here instead of in Unsubscribe, so it does not depend on the m_Subscribed guard.
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Remove(this,
                                                               &AdsManager::OnFirebaseRemotConfigUpdated);
    Unsubscribe();
}

// The global holders outlive the manager: a destroyed manager must not be called from them.
void AdsManager::Unsubscribe() {
    // Makes a repeated call harmless and skips the removals when OnCreatedEvent never got as far
    // as subscribing.
    if (!m_Subscribed) return;
    m_Subscribed = false;
    BannerEventsGlobal.ShownEvent.Remove(this, &AdsManager::onBannerShown);
    BannerEventsGlobal.HiddenEvent.Remove(this, &AdsManager::onBannerHidden);
    InterstitialEventsGlobal.ShownEvent.Remove(this, &AdsManager::onInterstitialShown);
    RewardVideoEventsGlobal.CloseEvent.Remove(this, &AdsManager::onRewardVideoClosed);
    OnRewardVideoAvailabilityChange.Remove(this, &AdsManager::onRewardVideoAvailabilityChange);
    // Still set just when the launch interstitial was armed and no ready report has come;
    // otherwise ShowInterstitialOnLaunch has already removed the handler.
    if (::IMediationNetwork* adapter = m_LaunchAdapter.Get())
        adapter->OnInterstitialAdReadyEvent().Remove(this, &AdsManager::ShowInterstitialOnLaunch);
}

// Exposes the authored settings and the adapter reference. A scene can thus supply its own
// adapter, which makes SetRefs skip its search, while run-time state such as IsInit is left out.
void AdsManager::Reflect(th::Reflector<AdsManager>& r) {
    r.Base<Singleton<AdsManager>>()
        .Field("AdsAlwaysAvailableInEditor", &AdsManager::AdsAlwaysAvailableInEditor)
        .Field("AutoShowBanner", &AdsManager::AutoShowBanner)
        .Field("BannerDelayStart", &AdsManager::BannerDelayStart)
        .Field("RemoteConfigTimeoutSeconds", &AdsManager::RemoteConfigTimeoutSeconds)
        .Field("ShowInterstitialPreview", &AdsManager::ShowInterstitialPreview)
        .Field("AdsInterstitialPreview", &AdsManager::AdsInterstitialPreview)
        .Field("IsConsentGiven", &AdsManager::IsConsentGiven)
        .Field("ShowDummyBgPanelInEditor", &AdsManager::ShowDummyBgPanelInEditor)
        .Field("ShowDummyBgPanelOnDevice", &AdsManager::ShowDummyBgPanelOnDevice)
        .Field("IMediationNetwork", &AdsManager::IMediationNetwork);
}

} // namespace VelmoraSDKSlim
