#pragma once
// The single front for advertising. It waits for the remote configuration (or its own time-out),
// starts its mediation adapter, shows the banner and preloads an interstitial, and offers the show
// commands, each gated by the remote switches. It owns the global event holders that listeners
// subscribe to, counts watched ads in storage, restarts the interstitial cool-down after every
// interstitial and every rewarded video that paid out, and polls rewarded-video availability.
#include <memory>
#include <string>

#include "kit/ads/AdsInterstitialPreview.h"
#include "kit/ads/BannerEvents.h"
#include "kit/ads/IMediationNetwork.h"
#include "kit/ads/InterstitialEvents.h"
#include "kit/ads/InterstitialHandler.h"
#include "kit/ads/RewardVideoEvents.h"
#include "kit/core/ExecutionOrderAttribute.h"
#include "kit/core/Singleton.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace VelmoraSDKSlim {

/// A child of the managers root, reached as Managers::Instance()->Ads. Commands issued before the
/// adapter has initialised, or while their remote switch is off, are dropped and their callbacks
/// never run. Main thread only; the global holders may be subscribed to from any thread.
class AdsManager : public Singleton<AdsManager> {
public:
    VELMORA_EXECUTION_ORDER(eExecutionOrder::AdsManager);

    /// Seconds between two rewarded-video availability polls.
    static constexpr float k_RVAvailbilityCounterCheckerTimer = 2.0f;

    // Process-wide: every request holder is rebuilt from these (ResetCallbacks).
    static inline BannerEvents BannerEventsGlobal;
    static inline InterstitialEvents InterstitialEventsGlobal;
    static inline RewardVideoEvents RewardVideoEventsGlobal;
    // Each holds one do-nothing handler from the start, so a raise never meets an empty list.
    static inline th::Event<> OnAdsMediationInitialized;
    static inline th::Event<> OnBannerShown;
    static inline th::Event<> OnBannerHidden;
    /// Raised with the new answer when a poll finds rewarded-video availability changed.
    static inline th::Event<bool> OnRewardVideoAvailabilityChange;

    // Settings, authored on the scene object.
    /// Inside the editor only: every enabled and loaded query answers true. Cleared at creation
    /// outside the editor.
    bool AdsAlwaysAvailableInEditor = false;
    /// Show the banner automatically after initialisation.
    bool AutoShowBanner = true;
    /// Seconds (game clock) from initialisation to the automatic banner and first interstitial load.
    float BannerDelayStart = 1.0f;
    /// Seconds (game clock) to wait for the remote configuration before starting the adapter anyway.
    int RemoteConfigTimeoutSeconds = 0;
    /// Run the countdown screen before every interstitial.
    bool ShowInterstitialPreview = true;
    /// The countdown screen; unset: interstitials show without one.
    th::Ref<VelmoraSDKSlim::AdsInterstitialPreview> AdsInterstitialPreview;
    // Carried for the build tooling; nothing reads them at run time.
    bool IsConsentGiven = true;
    bool ShowDummyBgPanelInEditor = true;
    bool ShowDummyBgPanelOnDevice = false;

    // Run-time state.
    /// The adapter: the MAX adapter among the manager's children unless set on the scene object.
    th::Ref<::IMediationNetwork> IMediationNetwork;
    /// The adapter has finished initialising.
    bool IsInit = false;
    /// The pacing of level-end interstitials.
    VelmoraSDKSlim::InterstitialHandler InterstitialHandler{*this};

    AdsManager();
    ~AdsManager() override;

    // Queries.
    bool IsAdsMediationRemotelyEnabled() const;
    bool IsBannerRemotelyEnabled() const;
    bool IsInterstitialRemotelyEnabled() const;
    bool IsRewardVideoRemotelyEnabled() const;
    bool IsInterstitialLoaded() const;
    bool IsRewardVideoLoaded() const;

    // Commands. Every callback may be empty; "None" marks a missing placement.
    void ShowBanner(const BannerShown& i_ShownCallback, const std::string& i_PlacementId,
                    const BannerHidden& i_HiddenCallback, const BannerFailed& i_FailedCallback,
                    const BannerDestroyed& i_DestroyedCallback);
    void HideBanner();
    void DestroyBanner();
    void LoadInterstitial();
    /// Shows a loaded interstitial (after the countdown, when set); when none is loaded a load is
    /// asked for and the request is dropped.
    void ShowInterstitial(const InterstitialShown& i_InterstitialShown, const std::string& i_PlacementId,
                          const InterstitialOpen& i_InterstitialOpen,
                          const InterstitialClose& i_InterstitialClose,
                          const InterstitialShownFail& i_InterstitialShownFail);
    /// Whether anything shows is the adapter's decision.
    void ShowRewardVideo(const RewardVideoSuccess& i_SuccessCallback, const std::string& i_PlacementId,
                         const RewardVideoOpen& i_OpenCallback, const RewardVideoClose& i_CloseCallback,
                         const RewardVideoFail& i_FailCallback);
    void ShowMediationDebugPanel();
    /// The launch interstitial, run by the adapter's first interstitial-ready report after start.
    virtual void ShowInterstitialOnLaunch();

    // Test entry points for the debug panel and for authoring.
    void ShowInterstitialTimedBased_Debug();
    void ShowInterstitialNormal_Debug();
    void ShowRewardVideo_Debug();
    void InvokeInterstitialShown();
    void InvokeBannerShown();
    void InvokeBannerHidden();
    void InvokeDestroyBanner();

    /// Starts the adapter (once) on every remote update, whatever its result.
    void OnFirebaseRemotConfigUpdated(bool i_UpdateResult);
    /// The manager's own time-out: starts the adapter unless a remote update came first.
    void RemoteConfigTimeout();
    void InitMediation();
    /// Takes the MAX adapter among the children when none is set, and makes sure the object
    /// carries a main-thread dispatcher.
    void SetRefs();
    void SetIMediationRefs();

    void OnCreatedEvent() override;
    /// The rewarded-video availability poll.
    void Update() override;
    void OnApplicationPause(bool i_Paused) override;
    void OnDestroy() override;

    /// The request holders, as the adapter keeps them.
    const std::shared_ptr<BannerEvents>& BannerRequestHolder() const { return m_BannerEventsDummy; }
    const std::shared_ptr<InterstitialEvents>& InterstitialRequestHolder() const {
        return m_InterstitialEventsDummy;
    }
    const std::shared_ptr<RewardVideoEvents>& RewardVideoRequestHolder() const {
        return m_RewardVideoCallbacksDummy;
    }
    bool WasInitMediationCalled() const { return m_WasInitMediationCalled; }

    static void Reflect(th::Reflector<AdsManager>& r);

private:
    static constexpr const char* k_TimeoutInvokeName = "RemoteConfigTimeout";

    void onAdsMediationInitialized();
    void DelayedStart();
    void onBannerShown(const std::string& i_PlacementName);
    void onBannerHidden(const std::string& i_PlacementName);
    void onInterstitialShown(const std::string& i_PlacementName);
    void onRewardVideoClosed(const std::string& i_PlacementName, bool i_IsRVSuccess);
    void onRewardVideoAvailabilityChange(bool i_IsAvailable);
    bool IsEditor() const;
    void Unsubscribe();

    static void NoOp() {}
    static void NoOpBool(bool) {}
    static inline const bool s_Seeded =
        (OnAdsMediationInitialized.Add(&AdsManager::NoOp), OnBannerShown.Add(&AdsManager::NoOp),
         OnBannerHidden.Add(&AdsManager::NoOp), OnRewardVideoAvailabilityChange.Add(&AdsManager::NoOpBool),
         true);

    std::shared_ptr<BannerEvents> m_BannerEventsDummy = std::make_shared<BannerEvents>();
    std::shared_ptr<InterstitialEvents> m_InterstitialEventsDummy = std::make_shared<InterstitialEvents>();
    std::shared_ptr<RewardVideoEvents> m_RewardVideoCallbacksDummy = std::make_shared<RewardVideoEvents>();
    float m_RVAvailbilityCounterChecker = k_RVAvailbilityCounterCheckerTimer;
    bool m_RVAvailabilityState = false;
    bool m_WasInitMediationCalled = false;
    bool m_Subscribed = false;
    th::Ref<::IMediationNetwork> m_LaunchAdapter; // holds the launch-interstitial subscription
};

} // namespace VelmoraSDKSlim
