#pragma once
// The kit's one point through which the game reports analytics: it starts the service clients and
// fans every event out to each service that is switched on and ready, in that service's shape.
// It also runs the level-end chain: report, maybe ask for a rating, otherwise ask for an interstitial.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kit/ads/IAdNetworkError.h"
#include "kit/ads/InterstitialHandler.h"
#include "kit/analytics/eAnalyticsServices.h"
#include "kit/analytics/kv.h"
#include "kit/core/AnalyticsSignals.h"
#include "kit/core/ExecutionOrderAttribute.h"
#include "kit/core/IGameFlowAnalytics.h"
#include "kit/core/IKitAnalytics.h"
#include "kit/core/ManagerTypes.h"
#include "kit/core/Singleton.h"
#include "platform/core/Event.h"
#include "platform/sdk/analytics/AnalyticsParams.h"
#include "platform/sdk/analytics/IAppsFlyerConversionListener.h"

namespace th {
class AnalyticsSdk;
}

namespace VelmoraSDKSlim {

class StorageManagerBase;

/// Reached as Managers::Instance()->Analytics. The service clients are the engine's th::AnalyticsSdk.
/// Main thread only: the reused dictionaries and the scratch kv rely on it.
class AnalyticsManagerBase : public Singleton<AnalyticsManager>,
                             public GameManagerV1::IGameFlowAnalytics,
                             public IKitAnalytics,
                             public th::IAppsFlyerConversionListener {
public:
    VELMORA_EXECUTION_ORDER(eExecutionOrder::AnalyticsManager);

    /// A pair of an AppMetrica event: key and value (text, integer or real).
    using KeyPair = std::pair<std::string, th::AnalyticsValue>;

    /// Raised when Firebase is ready (AnalyticsSignals::OnFirebaseInitializedEvent, the list that
    /// the remote settings manager listens to). Add and remove from any thread; raise on the main thread.
    static inline th::Event<>& OnFirebaseInitializedEvent = AnalyticsSignals::OnFirebaseInitializedEvent;

    // ---- Settings (the values are the construction defaults).
    bool SendGameLaunchEvent = true;
    bool SendGameLaunchEventAppsFlyer = false;
    bool SendAdsEventsAppsFlyer = false;
    eAnalyticsServices AnalyticsServices = eAnalyticsServices::ALL;
    /// The storage counts levels from 0; they are reported plus one.
    bool IsCurrentLevelZeroBased = true;

    // ---- Event names.
    static constexpr const char* k_AM_LevelStart = "level_start";
    static constexpr const char* k_AM_LevelFinish = "level_finish";
    static constexpr const char* k_AM_RateUs = "rate_us";
    static constexpr const char* k_AM_AdsWatched = "video_ads_watch";
    static constexpr const char* k_AF_AppLaunch = "app_launch";
    static constexpr const char* k_AF_AdRewardVideo = "ad_reward";
    static constexpr const char* k_AF_AdInterstitial = "ad_intersititial";
    static constexpr const char* k_AF_AdBanner = "ad_banner";
    static constexpr const char* k_AM_SkinUnlock = "skin_unlock";
    static constexpr const char* k_AM_Store = "store";
    static constexpr const char* k_AM_SlotMachine = "slot_machine";
    static constexpr const char* k_AF_LevelStart = "level_start";
    static constexpr const char* k_AF_LevelComplete = "level_complete";
    static constexpr const char* k_AF_LevelFail = "level_fail";
    static constexpr const char* k_AF_LevelCompleteAppsFlyerFormat = "af_level_{0}";
    static constexpr const char* k_AF_SpentCredits = "af_spent_credits";
    static constexpr const char* k_AdRewardVideo = "ad_reward";
    static constexpr const char* k_AdInterstitial = "ad_intersititial";
    static constexpr const char* k_AdBanner = "ad_banner";
    /// Seconds after the first frame (or the Firebase-ready signal) at which the launch is reported.
    static constexpr float k_LaunchEventDelay = 2.0f;

    // ---- Properties.
    bool IsGoogleAnalyticsEnabled() const {
        return HasFlag(AnalyticsServices, eAnalyticsServices::GoogleAnalytics);
    }
    bool IsFirebaseAnalyticsEnabled() const {
        return HasFlag(AnalyticsServices, eAnalyticsServices::Firebase);
    }
    bool IsGameAnalyticsEnabled() const {
        return HasFlag(AnalyticsServices, eAnalyticsServices::GameAnalytics);
    }
    bool IsFacebookAnalyticsEnabled() const {
        return HasFlag(AnalyticsServices, eAnalyticsServices::Facebook);
    }
    bool IsAppsFlyerEnabled() const;
    bool IsAdjustEnabled() const;
    bool IsAppMetricaEnabled() const;
    /// The managers root's storage manager; throws std::logic_error when none is set.
    StorageManagerBase& StorageData() const;
    /// Storage's CurrentLevel, plus 1 when IsCurrentLevelZeroBased.
    int CurrentLevel() const override;
    /// Storage's HighScoreLevel, plus 1 when IsCurrentLevelZeroBased.
    int HighScoreLevel() const;
    /// "GameLaunch: {0} HighScoreLevel: {1} TotalAttempts: {2} TotalVideosWatched: {3} FbIds: {4} {5}
    /// Name: {6} Config: {7}".
    std::string m_GameLaunchDetails() const;
    /// "CurrentLevel: {0} SessionAttempts: {1} TotalAttempts: {2}".
    std::string m_SessionDetails() const;

    // ---- Start-up.
    void OnCreatedEvent() override;
    /// Subscribes to the ad holders, then OnAppLaunch.
    void Start() override;
    /// Leaves the static signals this manager listens to.
    void OnDestroy() override;
    /// Pause and resume reports; on resume the Facebook client is told the app was activated.
    void OnApplicationPause(bool i_Paused) override;

    virtual void InitAppsFlyer();
    virtual void InitAnalyticServices();
    /// The remote configuration is settled: reports its ConfigVersion (the flag is not looked at).
    virtual void OnFirebaseRemotConfigUpdated(bool i_UpdateResult);
    virtual void OnGameAnalyticsInitialized() {}
    virtual void OnFacebookAnalyticsInitialized() {}
    /// Starts the Facebook client; i_Callback (may be empty) runs when it completes.
    void FacebookInit(std::function<void()> i_Callback);
    void InitAppMetricaParamsDic();
    void InitFirebase() {}
    /// InitAppsFlyer, then the delayed launch report unless it waits for Firebase.
    void OnAppLaunch();
    /// LogAppLaunchEvent once, k_LaunchEventDelay seconds (game clock) from now.
    void logAppLaunchEventDelayed();

    // ---- Events (what each sends is in the .cpp beside it).
    virtual void LogAppLaunchEvent();
    void LevelLoaded() override;
    void LevelStarted() override;
    void LevelCompleted() override;
    void LevelFailed() override;
    /// Asks the ads manager's pacing for an interstitial of the type this level end calls for.
    virtual void TryShowInterstitial(bool i_IsLevelCompleted);
    /// TimeBased when either remote cool-down is positive, else LevelCompleted or LevelFailed.
    InterstitialHandler::InterstitialType InterstitialTypeFor(bool i_IsLevelCompleted) const;
    void LevelContinued() override;
    void LogRateUsEvent(const std::string& i_RateUsResult, int i_NumberOfStars) override;
    void LogRateUsEvent(const std::string& i_RateUsResult) override;
    virtual void LogOpenUrlEvent();
    void LogLevelProgress(const std::vector<VelmoraSDKSlim::kv>& i_Params);
    void LogOpenFromNotification(const std::string& i_Name);
    void LogScreen(const std::string& /*i_ScreenName*/) {}
    void LogEventCritical(const std::string& /*i_EventAction*/, const std::string& /*i_EventLabel*/,
                          std::int64_t /*i_Value*/) {}

    // ---- Fan-out primitives.
    /// Facebook app event named i_EventCategory and GameAnalytics design event; nothing else.
    virtual void LogEvent(const std::string& i_EventCategory, const std::string& i_EventAction,
                          const std::string& i_EventLabel, std::int64_t i_Value,
                          const std::vector<VelmoraSDKSlim::kv>& i_FirebaseEventTypes);
    void LogEvent(const std::string& i_EventCategory, const std::string& i_EventAction,
                  const std::string& i_EventLabel, std::int64_t i_Value) override {
        LogEvent(i_EventCategory, i_EventAction, i_EventLabel, i_Value, {});
    }
    /// GameAnalytics design event alone; a null part ends the name before it.
    virtual void LogGameAnalyticsEvent(const char* i_Category, const char* i_Action, const char* i_Label,
                                       float i_Value);
    /// AppMetrica event: "level" first, then the pairs. Not gated by any setting.
    virtual void LogAppMetricaEvent(const std::string& i_EventName,
                                    const std::vector<KeyPair>& i_KeyPairs = {});
    /// AppsFlyer event (text values), once AppsFlyer is initialised.
    void LogAppsFlyerEvent(const std::string& i_EventName, const th::AnalyticsParams& i_EventValue);
    /// Facebook user property; the first value of a key stays for the run.
    void SetProperty(const std::string& i_Key, const std::string& i_Value);
    /// Builders of a parameter in the scratch record; each returns a copy.
    VelmoraSDKSlim::kv kv(const std::string& i_Key, const std::string& i_Value);
    VelmoraSDKSlim::kv kv(const std::string& i_Key, const char* i_Value) {
        return kv(i_Key, std::string(i_Value));
    }
    VelmoraSDKSlim::kv kv(const std::string& i_Key, int i_Value);
    VelmoraSDKSlim::kv kv(const std::string& i_Key, float i_Value);
    /// "True" or "False" as text.
    VelmoraSDKSlim::kv kv(const std::string& i_Key, bool i_Value);
    /// One id; with two or more the first two joined by a space; with none "".
    std::string GetFacebookAppIds() const;

    // ---- Ad outcomes, heard on the ads manager's global holders from the first frame on.
    virtual void LogBannerShownSuccess(const std::string& i_PlacementName);
    virtual void LogBannerShownFailed(const std::string& i_PlacementName, const IAdNetworkError& i_Error);
    virtual void LogInterstitialShownSuccess(const std::string& i_PlacementName);
    /// Facebook hears of the failure without the error; AppsFlyer gets its code and description.
    virtual void LogInterstitialShownFailed(const std::string& i_PlacementName,
                                            const IAdNetworkError& i_Error);
    virtual void LogRewardVideoShownSuccess(const std::string& i_PlacementName);
    virtual void LogRewardVideoShownFailed(const std::string& i_PlacementName,
                                           const IAdNetworkError& i_Error);

    // ---- AppsFlyer's attribution answers: each is written to the AppsFlyer log under its tag.
    void onConversionDataSuccess(std::string_view i_ConversionData) override;
    void onConversionDataFail(std::string_view i_Error) override;
    void onAppOpenAttribution(std::string_view i_AttributionData) override;
    void onAppOpenAttributionFailure(std::string_view i_Error) override;

    /// Whether the program runs as the editor would (th::RunMode; --no-splash sets it).
    bool IsRunningInEditor() const;
    bool IsGameAnalyticsInitialized() const { return m_IsGameAnalyticsInitialized; }
    bool IsFirebaseInitialized() const { return m_IsFirebaseInitialized; }
    bool IsFacebookAnalyticsInitialized() const { return m_IsFacebookAnalyticsInitialized; }
    bool IsAppsFlyerInitialized() const { return m_IsAppsFlyerInitialized; }
    /// The pairs of the last AppMetrica event, each " ({0}: {1}) ".
    const std::string& AppMetricaTupleLogs() const { return m_AppMetricaTupleLogs; }

    static void Reflect(th::Reflector<AnalyticsManagerBase>& r);

private:
    void OnFirebaseInitialized();
    void SubscribeToAdHolders();
    void UnsubscribeFromAdHolders();
    void setFbParametersList(th::AnalyticsParams& io_Dictionary,
                             const std::vector<VelmoraSDKSlim::kv>& i_Params);
    th::AnalyticsSdk& Sdk() const;
    const std::string& DeviceUniqueIdentifier();
    /// The three level parameter sets, built in the scratch record.
    std::vector<VelmoraSDKSlim::kv> LevelParamsA();
    std::vector<VelmoraSDKSlim::kv> LevelParamsB();
    std::vector<VelmoraSDKSlim::kv> LevelParamsC();
    void LogLevelEvent(const char* i_Category, std::vector<VelmoraSDKSlim::kv> i_Params);

    bool m_IsGameAnalyticsInitialized = false;
    bool m_IsFirebaseInitialized = false;
    bool m_IsFacebookAnalyticsInitialized = false;
    bool m_IsAppsFlyerInitialized = false;
    th::AnalyticsParams m_AppMetricaParams;
    th::AnalyticsParams m_AnalyticsDictionary;
    th::AnalyticsParams m_FbPropertyDictionary;
    VelmoraSDKSlim::kv m_DummyKV;
    std::string m_AppMetricaTupleLogs;
    std::string m_DeviceId;
    bool m_ListensToFirebase = false;
    bool m_ListensToAds = false;
};

} // namespace VelmoraSDKSlim
