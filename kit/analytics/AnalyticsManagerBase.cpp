/*
 * Reports launches, level results, rate-us answers and ad outcomes to Facebook, GameAnalytics,
 * AppMetrica and AppsFlyer. Creation starts the Facebook and GameAnalytics clients and the
 * Firebase listeners; Start then subscribes to the ad holders, starts AppsFlyer and arranges the
 * delayed launch event. LogEvent serves Facebook and GameAnalytics, while AppMetrica and AppsFlyer
 * have senders of their own, so one game event may pass through several of them. Facebook,
 * GameAnalytics and AppsFlyer events are dropped, not queued, while this manager's flag for that
 * client is unset. The parameter dictionaries and the kv scratch object are members reused from
 * event to event, so each sender clears or overwrites them before use.
 */
#include "kit/analytics/AnalyticsManagerBase.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "kit/ads/AdsManager.h"
#include "kit/analytics/AnalyticsManager.h"
#include "kit/config/Constants.h"
#include "kit/config/GameSettings.h"
#include "kit/core/ManagerAccess.h"
#include "kit/core/Managers.h"
#include "kit/engagement/InteractionManager.h"
#include "kit/engagement/RateUsPopUp.h"
#include "kit/gameflow/GameManagerBase.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "kit/storage/StorageManagerBase.h"
#include "platform/core/Application.h"
#include "platform/core/RunMode.h"
#include "platform/device/DeviceId.h"
#include "platform/device/PreferencesSystem.h"
#include "platform/sdk/analytics/AnalyticsLimits.h"
#include "platform/sdk/analytics/AnalyticsSdk.h"

namespace VelmoraSDKSlim {

namespace {
// The two texts are equal but do different jobs: this one names the delayed call, the next one is
// the event category that LogEvent compares against to pick the launch form for GameAnalytics.
constexpr const char* k_LaunchInvokeName = "LogAppLaunchEvent";
constexpr const char* k_LaunchCategory = "LogAppLaunchEvent";

// Falls back to default settings when no instance exists, so callers need no null check. The
// instance is looked up on each call, so settings that appear later are picked up.
const GameSettings& Settings() {
    static const GameSettings s_Defaults;
    const GameSettings* s = GameSettings::Instance();
    return s ? *s : s_Defaults;
}

// Gives the readable form of a value for the AppMetrica text log. A double is written by to_chars
// in its shortest exact form, so 0.5 becomes "0.5" whatever the locale; that form fits easily in
// 32 characters and has no terminating zero, hence the end pointer.
std::string ValueText(const th::AnalyticsValue& i_Value) {
    if (const auto* s = std::get_if<std::string>(&i_Value)) return *s;
    if (const auto* n = std::get_if<std::int64_t>(&i_Value)) return std::to_string(*n);
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, std::get<double>(i_Value)).ptr;
    return std::string(text, end);
}

// "00": at least two digits.
std::string TwoDigits(int i_Level) {
    // Level 7 gives "07", 12 gives "12" and 123 gives "123": the width is a minimum, so nothing is
    // cut. Sixteen characters hold a 32-bit int with its sign and the terminating zero.
    char text[16];
    std::snprintf(text, sizeof text, "%02d", i_Level);
    return text;
}

// Facebook drops an event with a text value over 100 characters (the launch summary is longer), so
// text values are cut to that length, at a character boundary.
void FitFacebookValues(th::AnalyticsParams& io_Dictionary) {
    using th::AnalyticsLimits;
    // Numbers pass as they are; only text is measured, and in characters rather than bytes, so
    // accented or Asian text isn't cut too early.
    const auto fits = [](const th::AnalyticsParam& p) {
        const auto* text = std::get_if<std::string>(&p.Value);
        return !text || AnalyticsLimits::CharacterCount(*text) <= AnalyticsLimits::k_FacebookValueMax;
    };
    if (std::all_of(io_Dictionary.begin(), io_Dictionary.end(), fits))
        return; // the usual case: the reused dictionary stays as it is
    // Rebuilt in the same order with the same keys. Only values that are too long change, and
    // numbers keep their type.
    th::AnalyticsParams fitted;
    for (const th::AnalyticsParam& p : io_Dictionary) {
        if (fits(p))
            fitted.TryAdd(p.Key, p.Value);
        else
            fitted.TryAdd(p.Key, std::string(AnalyticsLimits::FirstCharacters(
                                     std::get<std::string>(p.Value), AnalyticsLimits::k_FacebookValueMax)));
    }
    io_Dictionary = std::move(fitted);
}

// A missing game manager and one of another type both end in the exception, because dynamic_cast
// gives null for either. LevelContinued gets here through LevelParamsC, so it needs a game manager
// to be set.
int ContinuesUsed() {
    th::Component* game = Managers::Instance()->GameManager.Component();
    auto* flow = dynamic_cast<GameManagerV1::GameManagerBase*>(game);
    if (!flow) throw std::logic_error("Managers: no GameManager manager is set");
    return flow->CurrContinueAmount;
}
} // namespace

// ---- Properties.

bool AnalyticsManagerBase::IsAppsFlyerEnabled() const { return !Settings().General.AppsFlyerId.empty(); }
// Like its neighbours, this tells whether an id is configured, not whether the client has started;
// the senders go by other flags.
bool AnalyticsManagerBase::IsAdjustEnabled() const { return !Settings().General.AdjustId.empty(); }
bool AnalyticsManagerBase::IsAppMetricaEnabled() const { return !Settings().General.AppMetricaId.empty(); }

StorageManagerBase& AnalyticsManagerBase::StorageData() const { return RootStorage(); }

// Storage may count levels from 0 while reports count from 1. With IsCurrentLevelZeroBased set, a
// stored 0 is reported as 1; otherwise the stored number goes out unchanged.
int AnalyticsManagerBase::CurrentLevel() const {
    return StorageData().CurrentLevel() + (IsCurrentLevelZeroBased ? 1 : 0);
}

// Shifted in the same way as CurrentLevel, so the two numbers can be compared within one event.
int AnalyticsManagerBase::HighScoreLevel() const {
    return StorageData().HighScoreLevel() + (IsCurrentLevelZeroBased ? 1 : 0);
}

// A method, despite its prefix. It builds the one-line summary that LogAppLaunchEvent passes as
// the event's action. Each id is read only after a size check, so with no ids or just one the
// empty places leave spaces and the rest of the text keeps its form.
std::string AnalyticsManagerBase::m_GameLaunchDetails() const {
    StorageManagerBase& s = StorageData();
    const std::vector<std::string>& ids = Sdk().Facebook().AppIds;
    return "GameLaunch: " + std::to_string(s.GameLaunchCount()) +
           " HighScoreLevel: " + std::to_string(HighScoreLevel()) +
           " TotalAttempts: " + std::to_string(s.TotalAttempts()) +
           " TotalVideosWatched: " + std::to_string(s.TotalVideosWatched()) +
           " FbIds: " + (ids.size() > 0 ? ids[0] : "") + " " + (ids.size() > 1 ? ids[1] : "") +
           " Name: " + th::Application::k_ProductName +
           " Config: " + RootRemoteSettings().FirebaseRemoteConfig.ConfigVersion.Value();
}

std::string AnalyticsManagerBase::m_SessionDetails() const {
    StorageManagerBase& s = StorageData();
    return "CurrentLevel: " + std::to_string(CurrentLevel()) +
           " SessionAttempts: " + std::to_string(s.GameOverSessionAttempts()) +
           " TotalAttempts: " + std::to_string(s.TotalAttempts());
}

th::AnalyticsSdk& AnalyticsManagerBase::Sdk() const { return th::AnalyticsSdk::Of(GetEngine()); }

// Worked out on first use and then kept, so the user id and the UDID property agree throughout the
// run. A data folder that turns up after the first call doesn't change the id.
const std::string& AnalyticsManagerBase::DeviceUniqueIdentifier() {
    if (m_DeviceId.empty()) {
        const auto* prefs = GetEngine().FindSystem<th::PreferencesSystem>();
        // Without a data folder the id lives for this run only.
        m_DeviceId = prefs && !prefs->DataFolder().empty() ? th::DeviceId(prefs->DataFolder()).Value()
                                                           : th::DeviceId::NewUuid();
    }
    return m_DeviceId;
}

// ---- Start-up.

void AnalyticsManagerBase::OnCreatedEvent() {
    Singleton<AnalyticsManager>::OnCreatedEvent();
    InitAnalyticServices();
}

// May run more than once, as each block has its own guard: Facebook asks the client itself,
// GameAnalytics uses a flag of this manager, and Firebase checks whether the listeners are already
// in place.
void AnalyticsManagerBase::InitAnalyticServices() {
    if (HasFlag(AnalyticsServices, eAnalyticsServices::Facebook) && !Sdk().Facebook().IsInitialized())
        FacebookInit([this] { OnFacebookAnalyticsInitialized(); });
    if (HasFlag(AnalyticsServices, eAnalyticsServices::GameAnalytics) && !m_IsGameAnalyticsInitialized) {
        m_IsGameAnalyticsInitialized = true; // before the client, as a re-entrant start would see it
        th::GameAnalyticsClient& ga = Sdk().GameAnalytics();
        // GameAnalytics expects its allowed dimension values to be configured before it starts, so
        // the three lists have to go in ahead of Initialize.
        const AnalyticsEditor& dims = Settings().Analytics;
        ga.SetAvailableCustomDimensions01(dims.GameAnalyticsCustomDimensions01);
        ga.SetAvailableCustomDimensions02(dims.GameAnalyticsCustomDimensions02);
        ga.SetAvailableCustomDimensions03(dims.GameAnalyticsCustomDimensions03);
        ga.Initialize();
        OnGameAnalyticsInitialized();
    }
    if (HasFlag(AnalyticsServices, eAnalyticsServices::Firebase) && !m_IsFirebaseInitialized &&
        !m_ListensToFirebase) {
        // With Firebase switched on, the launch event waits for this signal instead of being
        // queued by OnAppLaunch. m_ListensToFirebase stops a repeated call from subscribing again
        // and tells OnDestroy that there is something to undo.
        OnFirebaseInitializedEvent.Add(this, &AnalyticsManagerBase::logAppLaunchEventDelayed);
        RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Add(
            this, &AnalyticsManagerBase::OnFirebaseRemotConfigUpdated);
        m_ListensToFirebase = true;
    }
}

// On a client that is already initialised this only activates the app, and i_Callback isn't
// called. Otherwise the callback runs once the client has answered.
void AnalyticsManagerBase::FacebookInit(std::function<void()> i_Callback) {
    th::FacebookClient& fb = Sdk().Facebook();
    if (fb.IsInitialized()) {
        fb.ActivateApp();
        return;
    }
    // The client answers a frame later; by then this manager may be gone.
    th::Ref<AnalyticsManagerBase> self(this);
    // The callback given by InitAnalyticServices captures a bare this, so it must stay behind the
    // check on self. The flag is set before the callback runs, so anything logged from there
    // already reaches Facebook.
    fb.Init([self, callback = std::move(i_Callback)] {
        AnalyticsManagerBase* m = self.Get();
        if (!m) return;
        m->m_IsFacebookAnalyticsInitialized = true;
        m->Sdk().Facebook().ActivateApp();
        if (callback) callback();
    });
}

void AnalyticsManagerBase::Start() {
    Singleton<AnalyticsManager>::Start();
    SubscribeToAdHolders();
    OnAppLaunch();
}

void AnalyticsManagerBase::OnDestroy() {
    // Undoes what InitAnalyticServices subscribed. The flag is false when Firebase isn't among the
    // services, and then there is nothing to remove.
    if (m_ListensToFirebase) {
        OnFirebaseInitializedEvent.Remove(this, &AnalyticsManagerBase::logAppLaunchEventDelayed);
        RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Remove(
            this, &AnalyticsManagerBase::OnFirebaseRemotConfigUpdated);
        m_ListensToFirebase = false;
    }
    // The holders are static and outlive this manager.
    UnsubscribeFromAdHolders();
    // InitAppsFlyer registered this manager as the listener, and a late answer would otherwise
    // call a destroyed object. The system is looked up with a null check because the engine may no
    // longer have it at this point.
    if (auto* sdk = GetEngine().FindSystem<th::AnalyticsSdk>()) sdk->AppsFlyer().SetListener(nullptr);
    Singleton<AnalyticsManager>::OnDestroy();
}

// AppsFlyer starts first, so its flag is set before the launch event can be sent. Without Firebase
// the event is queued here; with it, OnFirebaseInitializedEvent queues it, so one of the two paths
// applies and not both.
void AnalyticsManagerBase::OnAppLaunch() {
    InitAppsFlyer();
    if (!HasFlag(AnalyticsServices, eAnalyticsServices::Firebase)) logAppLaunchEventDelayed();
}

// LogEvent skips Facebook until its client has answered, which takes a frame, so a launch event
// sent straight from Start could miss it. The delay leaves time for that.
void AnalyticsManagerBase::logAppLaunchEventDelayed() {
    Invoke([this] { LogAppLaunchEvent(); }, k_LaunchEventDelay, k_LaunchInvokeName);
}

bool AnalyticsManagerBase::IsRunningInEditor() const { return th::RunMode::IsEditor(GetEngine()); }

// Raising the event releases the launch report that OnAppLaunch holds back while Firebase is among
// the services.
void AnalyticsManagerBase::OnFirebaseInitialized() { OnFirebaseInitializedEvent.Raise(); }

void AnalyticsManagerBase::InitAppsFlyer() {
    const GeneralEditor& general = Settings().General;
    // The store the game runs from: the App Store on an iPhone, Google Play elsewhere.
    const std::string& appId = th::RunMode::IsIPhone(GetEngine()) ? general.AppStoreId : general.GooglePlayId;
    th::AppsFlyerClient& af = Sdk().AppsFlyer();
    af.SetIsDebug(false);
    // Passing this makes the manager the receiver of the conversion and attribution answers
    // further down. OnDestroy must clear it again.
    af.InitSDK(general.AppsFlyerId, appId, this);
    af.StartSDK();
    m_IsAppsFlyerInitialized = true;
}

// The result flag is ignored: the version in force is reported whether or not the update brought
// new values.
void AnalyticsManagerBase::OnFirebaseRemotConfigUpdated(bool /*i_UpdateResult*/) {
    const std::string version = RootRemoteSettings().FirebaseRemoteConfig.ConfigVersion.Value();
    SetProperty("ConfigVersion", version);
    // The configuration may arrive before a client is ready, so each service is checked by itself;
    // one that isn't ready misses this report. For version "7" both calls use "ConfigVersion_7",
    // and the dimension is set first so that the design event carries it.
    if (HasFlag(AnalyticsServices, eAnalyticsServices::GameAnalytics) && m_IsGameAnalyticsInitialized) {
        Sdk().GameAnalytics().SetCustomDimension01("ConfigVersion_" + version);
        Sdk().GameAnalytics().AddDesignEvent("ConfigVersion_" + version);
    }
    if (HasFlag(AnalyticsServices, eAnalyticsServices::Facebook) && m_IsFacebookAnalyticsInitialized) {
        // The dictionary still holds the pairs of the last event, so it must be emptied before
        // use.
        m_AnalyticsDictionary.Clear();
        m_AnalyticsDictionary.TryAdd("Version", version);
        Sdk().Facebook().LogAppEvent("ConfigVersion", std::nullopt, m_AnalyticsDictionary);
    }
}

void AnalyticsManagerBase::OnApplicationPause(bool i_Paused) {
    Singleton<AnalyticsManager>::OnApplicationPause(i_Paused);
    LogEvent("OnApplicationPause", i_Paused ? "True" : "False", Constants::k_None, 0);
    // Facebook counts app activations, so a return to the foreground is announced again, while a
    // move to the background isn't.
    if (!i_Paused && Sdk().Facebook().IsInitialized()) Sdk().Facebook().ActivateApp();
}

// ---- Fan-out primitives.

void AnalyticsManagerBase::LogEvent(const std::string& i_EventCategory, const std::string& i_EventAction,
                                    const std::string& i_EventLabel, std::int64_t i_Value,
                                    const std::vector<VelmoraSDKSlim::kv>& i_FirebaseEventTypes) {
    // Keeps editor sessions out of Facebook and GameAnalytics. AppMetrica and AppsFlyer events
    // don't pass through here, so this check doesn't affect them.
    if (IsRunningInEditor()) return;
    if (HasFlag(AnalyticsServices, eAnalyticsServices::Facebook) && m_IsFacebookAnalyticsInitialized) {
        m_AnalyticsDictionary.Clear();
        // Without a label the pair is category and action, otherwise action and label. A rate-us
        // answer becomes RateUs with the answer as its value; a level event at level 5 becomes
        // LevelId with "5". The category is the event name in both cases.
        if (i_EventLabel == Constants::k_None)
            m_AnalyticsDictionary.TryAdd(i_EventCategory, i_EventAction);
        else
            m_AnalyticsDictionary.TryAdd(i_EventAction, i_EventLabel);
        // Extra parameters come after the main pair, which therefore wins if a key repeats. The
        // cutting comes last so that it covers both.
        if (!i_FirebaseEventTypes.empty()) setFbParametersList(m_AnalyticsDictionary, i_FirebaseEventTypes);
        FitFacebookValues(m_AnalyticsDictionary);
        Sdk().Facebook().LogAppEvent(i_EventCategory, std::nullopt, m_AnalyticsDictionary);
    }
    if (HasFlag(AnalyticsServices, eAnalyticsServices::GameAnalytics) && m_IsGameAnalyticsInitialized) {
        th::GameAnalyticsClient& ga = Sdk().GameAnalytics();
        // The launch action is a long summary that changes with every count, so it would make a
        // poor event name. The launch count goes into the name and the attempts into the value:
        // the third launch after 40 attempts sends "LogAppLaunchEvent:GameLaunchCount:3" with 40.
        if (i_EventCategory == k_LaunchCategory) {
            StorageManagerBase& s = StorageData();
            ga.AddDesignEvent("LogAppLaunchEvent:GameLaunchCount:" + std::to_string(s.GameLaunchCount()),
                              static_cast<float>(s.TotalAttempts()));
        } else {
            // A level start at level 5 is named "LevelStarted:LevelId:5". i_Value is used only
            // here, and as a float it is exact for whole numbers up to 16,777,216.
            ga.AddDesignEvent(i_EventCategory + ":" + i_EventAction + ":" + i_EventLabel,
                              static_cast<float>(i_Value));
        }
    }
}

void AnalyticsManagerBase::setFbParametersList(th::AnalyticsParams& io_Dictionary,
                                               const std::vector<VelmoraSDKSlim::kv>& i_Params) {
    // The first value for a key stays. The kinds are tried in the order text, long, double, and a
    // parameter marked as none of them is left out.
    for (const VelmoraSDKSlim::kv& p : i_Params) {
        if (io_Dictionary.Contains(p.key)) continue;
        if (p.IsString)
            io_Dictionary.TryAdd(p.key, p.valueString);
        else if (p.IsLong)
            io_Dictionary.TryAdd(p.key, p.valueLong);
        else if (p.IsDouble)
            io_Dictionary.TryAdd(p.key, p.valueDouble);
    }
}

void AnalyticsManagerBase::LogGameAnalyticsEvent(const char* i_Category, const char* i_Action,
                                                 const char* i_Label, float i_Value) {
    if (!HasFlag(AnalyticsServices, eAnalyticsServices::GameAnalytics) || !m_IsGameAnalyticsInitialized)
        return;
    // Missing parts shorten the name: "A", "B", "C" give "A:B:C", no label gives "A:B", and no
    // action gives "A" even if there is a label. A null category becomes empty text, as a
    // std::string can't be built from a null pointer.
    std::string name;
    if (i_Action && i_Label)
        name = std::string(i_Category ? i_Category : "") + ":" + i_Action + ":" + i_Label;
    else if (i_Action)
        name = std::string(i_Category ? i_Category : "") + ":" + i_Action;
    else
        name = i_Category ? i_Category : "";
    Sdk().GameAnalytics().AddDesignEvent(name, i_Value);
}

// The level goes in first, so a pair that a caller also names "level" can't replace it.
void AnalyticsManagerBase::InitAppMetricaParamsDic() {
    m_AppMetricaParams.Clear();
    m_AppMetricaParams.TryAdd("level", std::int64_t{CurrentLevel()});
}

void AnalyticsManagerBase::LogAppMetricaEvent(const std::string& i_EventName,
                                              const std::vector<KeyPair>& i_KeyPairs) {
    m_AppMetricaTupleLogs.clear();
    InitAppMetricaParamsDic();
    // The pairs go both into the event and into a readable log; result and win add " (result: win)
    // ". The log shows a repeated key each time it occurs and leaves out the level, which
    // InitAppMetricaParamsDic adds on its own.
    for (const KeyPair& p : i_KeyPairs) {
        m_AppMetricaParams.TryAdd(p.first, p.second); // a repeated key keeps its first value
        m_AppMetricaTupleLogs += " (" + p.first + ": " + ValueText(p.second) + ") ";
    }
    th::AppMetricaClient& am = Sdk().AppMetrica();
    // AppMetrica collects events and sends them in batches. Emptying the buffer after each one
    // keeps a level result from waiting for the next batch.
    am.ReportEvent(i_EventName, m_AppMetricaParams);
    am.SendEventsBuffer();
}

void AnalyticsManagerBase::LogAppsFlyerEvent(const std::string& i_EventName,
                                             const th::AnalyticsParams& i_EventValue) {
    // Events raised before InitAppsFlyer has run are dropped, not kept for later.
    if (m_IsAppsFlyerInitialized) Sdk().AppsFlyer().SendEvent(i_EventName, i_EventValue);
}

void AnalyticsManagerBase::SetProperty(const std::string& i_Key, const std::string& i_Value) {
    if (!HasFlag(AnalyticsServices, eAnalyticsServices::Facebook) || !m_IsFacebookAnalyticsInitialized)
        return;
    // A key is taken once in the life of this manager: a later call with the same key sends
    // nothing. A new key sends the whole dictionary again, after the user id, so the properties
    // belong to this device's user.
    if (!m_FbPropertyDictionary.TryAdd(i_Key, i_Value)) return;
    th::FacebookClient& fb = Sdk().Facebook();
    fb.SetUserID(DeviceUniqueIdentifier());
    fb.UpdateUserProperties(m_FbPropertyDictionary);
}

VelmoraSDKSlim::kv AnalyticsManagerBase::kv(const std::string& i_Key, const std::string& i_Value) {
    // One scratch object serves all the overloads, and returning by value gives each caller a
    // copy, so several kv calls in one list don't disturb each other. Each setter has to leave
    // only its own kind marked, since setFbParametersList takes the first kind it finds.
    m_DummyKV.key = i_Key;
    m_DummyKV.SetValueString(i_Value);
    return m_DummyKV;
}

// An int is widened to the long kind, so counts and levels stay numbers in the event.
VelmoraSDKSlim::kv AnalyticsManagerBase::kv(const std::string& i_Key, int i_Value) {
    m_DummyKV.key = i_Key;
    m_DummyKV.SetValueLong(i_Value);
    return m_DummyKV;
}

// Widening to double keeps the float's exact value, so 0.1f shows up as about 0.100000001 and not
// as 0.1.
VelmoraSDKSlim::kv AnalyticsManagerBase::kv(const std::string& i_Key, float i_Value) {
    m_DummyKV.key = i_Key;
    m_DummyKV.SetValueDouble(i_Value);
    return m_DummyKV;
}

// Flags travel as the words True and False. The std::string is spelled out so that the call goes
// to the text overload.
VelmoraSDKSlim::kv AnalyticsManagerBase::kv(const std::string& i_Key, bool i_Value) {
    return kv(i_Key, std::string(i_Value ? "True" : "False"));
}

// Gives at most the first two ids with a space between them: "a" and "b" give "a b". Further ids
// aren't reported.
std::string AnalyticsManagerBase::GetFacebookAppIds() const {
    const std::vector<std::string>& ids = Sdk().Facebook().AppIds;
    if (ids.empty()) return "";
    if (ids.size() == 1) return ids[0];
    return ids[0] + " " + ids[1];
}

// ---- AppsFlyer's answers.

void AnalyticsManagerBase::onConversionDataSuccess(std::string_view i_ConversionData) {
    // The four answers are only written to the AppsFlyer log, where the first argument tells them
    // apart. No state of this manager depends on them.
    Sdk().AppsFlyer().AFLog("didReceiveConversionData", i_ConversionData);
}
void AnalyticsManagerBase::onConversionDataFail(std::string_view i_Error) {
    Sdk().AppsFlyer().AFLog("didReceiveConversionDataWithError", i_Error);
}
void AnalyticsManagerBase::onAppOpenAttribution(std::string_view i_AttributionData) {
    Sdk().AppsFlyer().AFLog("onAppOpenAttribution", i_AttributionData);
}
void AnalyticsManagerBase::onAppOpenAttributionFailure(std::string_view i_Error) {
    Sdk().AppsFlyer().AFLog("onAppOpenAttributionFailure", i_Error);
}

// ---- Game events.

std::vector<VelmoraSDKSlim::kv> AnalyticsManagerBase::LevelParamsA() {
    // The list is filled from left to right, and each kv call returns its own copy of the shared
    // scratch object before the next one overwrites it.
    StorageManagerBase& s = StorageData();
    return {kv("CurrentScore", s.CurrentScore()), kv("HighScore", s.HighScore()),
            kv("CurrentLevel", CurrentLevel()), kv("HighScoreLevel", HighScoreLevel()),
            kv("CurrentLevelAttempts", s.CurrentLevelAttempts())};
}

// The set for a failed level: the values of LevelParamsA plus the session and total attempts.
std::vector<VelmoraSDKSlim::kv> AnalyticsManagerBase::LevelParamsB() {
    StorageManagerBase& s = StorageData();
    return {kv("CurrentScore", s.CurrentScore()),
            kv("HighScore", s.HighScore()),
            kv("CurrentLevel", CurrentLevel()),
            kv("HighScoreLevel", HighScoreLevel()),
            kv("GameOverSessionAttempts", s.GameOverSessionAttempts()),
            kv("TotalAttempts", s.TotalAttempts()),
            kv("CurrentLevelAttempts", s.CurrentLevelAttempts())};
}

// The limit is reported under the remote setting's own key, so it follows the name used there. If
// ContinuesUsed throws, the list is never finished and LevelContinued sends nothing.
std::vector<VelmoraSDKSlim::kv> AnalyticsManagerBase::LevelParamsC() {
    StorageManagerBase& s = StorageData();
    const FirebaseIntValue& maxContinues = RootRemoteSettings().FirebaseRemoteConfig.MaxContinueAmount;
    return {kv("CurrentScore", s.CurrentScore()),       kv("HighScore", s.HighScore()),
            kv("CurrentLevel", CurrentLevel()),         kv("HighScoreLevel", HighScoreLevel()),
            kv(maxContinues.Key, maxContinues.Value()), kv("CurrContinueAmount", ContinuesUsed())};
}

// The level becomes the label, as text, so these events share the LevelId action and differ by
// category. The value is always 0.
void AnalyticsManagerBase::LogLevelEvent(const char* i_Category, std::vector<VelmoraSDKSlim::kv> i_Params) {
    LogEvent(i_Category, "LevelId", std::to_string(CurrentLevel()), 0, i_Params);
}

void AnalyticsManagerBase::LogAppLaunchEvent() {
    if (SendGameLaunchEvent) {
        StorageManagerBase& s = StorageData();
        // The summary is the action and there is no label, so Facebook stores it under the
        // category and cuts it to the length limit. The counts are passed again as separate
        // parameters, which that cut doesn't touch.
        LogEvent(k_LaunchCategory, m_GameLaunchDetails(), Constants::k_None, 0,
                 {kv("GameLaunchCount", s.GameLaunchCount()), kv("HighScoreLevel", s.HighScoreLevel()),
                  kv("TotalAttempts", s.TotalAttempts()), kv("TotalVideosWatched", s.TotalVideosWatched()),
                  kv("FacebookAppIds", GetFacebookAppIds())});
        // The AppsFlyer launch event needs both switches, as this check sits inside the one for
        // the launch event as a whole.
        if (SendGameLaunchEventAppsFlyer)
            LogAppsFlyerEvent(k_AF_AppLaunch, {{"GameLaunchCount", std::to_string(s.GameLaunchCount())}});
    }
    // Sent even when the launch event is switched off. SetProperty ignores it while Facebook isn't
    // ready.
    SetProperty("UDID", DeviceUniqueIdentifier());
}

// Sends no event; loading a level only gives the rate-us popup a chance to appear.
void AnalyticsManagerBase::LevelLoaded() {
    RootInteraction().Popup().TryShowRateUsOnSpecificLevel(CurrentLevel(), ePopupMode::LevelLoad);
}

void AnalyticsManagerBase::LevelStarted() {
    LogLevelEvent("LevelStarted", LevelParamsA());
    // Level 3 is sent as "03". Start, Complete and Fail build this text in the same way, so the
    // results of a level line up with its starts.
    Sdk().GameAnalytics().AddProgressionEvent(th::eGAProgressionStatus::Start, TwoDigits(CurrentLevel()));
    LogAppMetricaEvent(k_AM_LevelStart);
}

// Call this before the stored level moves on: CurrentLevel is read afresh for each sender and for
// the popup, and a change beforehand would credit the win to the next level.
void AnalyticsManagerBase::LevelCompleted() {
    LogLevelEvent("LevelCompleted", LevelParamsA());
    Sdk().GameAnalytics().AddProgressionEvent(th::eGAProgressionStatus::Complete, TwoDigits(CurrentLevel()));
    LogAppMetricaEvent(k_AM_LevelFinish, {{"result", std::string("win")}});
    // The popup and the interstitial exclude each other: an ad is tried only when the popup
    // reports that it didn't show.
    if (!RootInteraction().Popup().TryShowRateUsOnSpecificLevel(CurrentLevel(), ePopupMode::LevelComplete))
        TryShowInterstitial(true);
}

void AnalyticsManagerBase::LevelFailed() {
    LogLevelEvent("LevelFailed", LevelParamsB());
    Sdk().GameAnalytics().AddProgressionEvent(th::eGAProgressionStatus::Fail, TwoDigits(CurrentLevel()));
    LogAppMetricaEvent(k_AM_LevelFinish, {{"result", std::string("lose")}});
    // No rate-us popup is offered after a loss, so the interstitial is always tried.
    TryShowInterstitial(false);
}

// A continue goes through LogEvent alone. It adds no GameAnalytics progression step and no
// AppMetrica event, and it doesn't try an ad.
void AnalyticsManagerBase::LevelContinued() { LogLevelEvent("LevelContinued", LevelParamsC()); }

InterstitialHandler::InterstitialType
AnalyticsManagerBase::InterstitialTypeFor(bool i_IsLevelCompleted) const {
    using Type = InterstitialHandler::InterstitialType;
    // The remote time-based mode comes first and hides the outcome of the level; only without it
    // do wins and losses get separate types.
    if (RootRemoteSettings().FirebaseRemoteConfig.IsInterstitialTimeBased()) return Type::TimeBased;
    return i_IsLevelCompleted ? Type::LevelCompleted : Type::LevelFailed;
}

void AnalyticsManagerBase::TryShowInterstitial(bool i_IsLevelCompleted) {
    AdsManager& ads = RequireManager<AdsManager>(Managers::Instance()->Ads.Component(), "Ads");
    // This is only a request: the handler decides whether an ad is really shown for the given
    // type.
    ads.InterstitialHandler.TryShowInterstitial(InterstitialTypeFor(i_IsLevelCompleted));
}

// AppMetrica gets the number of stars here and the answer text in the other overload, both under
// rate_result, so that key can hold either a number or text.
void AnalyticsManagerBase::LogRateUsEvent(const std::string& i_RateUsResult, int i_NumberOfStars) {
    LogEvent("RateUs", i_RateUsResult, Constants::k_None, 0);
    LogAppMetricaEvent(k_AM_RateUs, {{"rate_result", std::int64_t{i_NumberOfStars}}});
}

void AnalyticsManagerBase::LogRateUsEvent(const std::string& i_RateUsResult) {
    LogEvent("RateUs", i_RateUsResult, Constants::k_None, 0);
    LogAppMetricaEvent(k_AM_RateUs, {{"rate_result", i_RateUsResult}});
}

void AnalyticsManagerBase::LogOpenUrlEvent() {
    LogEvent("OpenUrlAppPage", Constants::k_None, Constants::k_None, 0);
}

void AnalyticsManagerBase::LogLevelProgress(const std::vector<VelmoraSDKSlim::kv>& i_Params) {
    LogLevelEvent("LogLevelProgress", i_Params);
}

void AnalyticsManagerBase::LogOpenFromNotification(const std::string& i_Name) {
    LogEvent("LogOpenFromNotification", i_Name, Constants::k_None, 0);
}

// ---- Ad events.

namespace {
constexpr const char* k_Network = "ironSource"; // whichever network served the ad
} // namespace

// Listens to the shared holders rather than to single requests. An event added here needs its
// matching Remove in UnsubscribeFromAdHolders, or the holder would go on calling a destroyed
// manager.
void AnalyticsManagerBase::SubscribeToAdHolders() {
    AdsManager::BannerEventsGlobal.ShownEvent.Add(this, &AnalyticsManagerBase::LogBannerShownSuccess);
    AdsManager::BannerEventsGlobal.FailedEvent.Add(this, &AnalyticsManagerBase::LogBannerShownFailed);
    AdsManager::InterstitialEventsGlobal.ShownEvent.Add(this,
                                                        &AnalyticsManagerBase::LogInterstitialShownSuccess);
    AdsManager::InterstitialEventsGlobal.ShownFailEvent.Add(
        this, &AnalyticsManagerBase::LogInterstitialShownFailed);
    AdsManager::RewardVideoEventsGlobal.SuccessEvent.Add(this,
                                                         &AnalyticsManagerBase::LogRewardVideoShownSuccess);
    AdsManager::RewardVideoEventsGlobal.FailEvent.Add(this, &AnalyticsManagerBase::LogRewardVideoShownFailed);
    m_ListensToAds = true;
}

void AnalyticsManagerBase::UnsubscribeFromAdHolders() {
    // A manager destroyed before Start never subscribed, so it has nothing to remove.
    if (!m_ListensToAds) return;
    AdsManager::BannerEventsGlobal.ShownEvent.Remove(this, &AnalyticsManagerBase::LogBannerShownSuccess);
    AdsManager::BannerEventsGlobal.FailedEvent.Remove(this, &AnalyticsManagerBase::LogBannerShownFailed);
    AdsManager::InterstitialEventsGlobal.ShownEvent.Remove(
        this, &AnalyticsManagerBase::LogInterstitialShownSuccess);
    AdsManager::InterstitialEventsGlobal.ShownFailEvent.Remove(
        this, &AnalyticsManagerBase::LogInterstitialShownFailed);
    AdsManager::RewardVideoEventsGlobal.SuccessEvent.Remove(
        this, &AnalyticsManagerBase::LogRewardVideoShownSuccess);
    AdsManager::RewardVideoEventsGlobal.FailEvent.Remove(this,
                                                         &AnalyticsManagerBase::LogRewardVideoShownFailed);
    m_ListensToAds = false;
}

void AnalyticsManagerBase::LogBannerShownSuccess(const std::string& i_PlacementName) {
    // The outcome is the label, so GameAnalytics counts shown and failed banners under separate
    // names, such as "ad_show:banner:true".
    LogEvent("ad_show", "banner", "true", 0,
             {kv("Type", "banner"), kv("Place", i_PlacementName), kv("Success", "true")});
    // AppsFlyer gets two events for one banner: one of its own kind and the general ad_show. The
    // switch affects AppsFlyer only, and LogEvent above runs either way.
    if (SendAdsEventsAppsFlyer) {
        LogAppsFlyerEvent(k_AF_AdBanner, {{"Network", k_Network}, {"Place", i_PlacementName}});
        LogAppsFlyerEvent(
            "ad_show",
            {{"Network", k_Network}, {"Type", "banner"}, {"Place", i_PlacementName}, {"Success", "true"}});
    }
}

void AnalyticsManagerBase::LogBannerShownFailed(const std::string& i_PlacementName,
                                                const IAdNetworkError& i_Error) {
    LogEvent("ad_show", "banner", "false", 0,
             {kv("Type", "banner"), kv("Place", i_PlacementName), kv("Success", "false"),
              kv("ErrCode", i_Error.code), kv("ErrDesc", i_Error.description)});
    // A failure sends only the general ad_show, with Success set to false; the banner's own event
    // is kept for real showings. The error code is turned into text here.
    if (SendAdsEventsAppsFlyer)
        LogAppsFlyerEvent("ad_show", {{"Network", k_Network},
                                      {"Type", "banner"},
                                      {"Place", i_PlacementName},
                                      {"Success", "false"},
                                      {"ErrCode", std::to_string(i_Error.code)},
                                      {"ErrDesc", i_Error.description}});
}

void AnalyticsManagerBase::LogInterstitialShownSuccess(const std::string& i_PlacementName) {
    LogEvent("ad_show", "interstitial", "true", 0,
             {kv("Type", "interstitial"), kv("Place", i_PlacementName), kv("Success", "true")});
    if (SendAdsEventsAppsFlyer) {
        LogAppsFlyerEvent(k_AF_AdInterstitial, {{"Network", k_Network}, {"Place", i_PlacementName}});
        LogAppsFlyerEvent("ad_show",
                          {{"Network", k_Network}, {"Place", i_PlacementName}, {"Success", "true"}});
    }
    // Outside the AppsFlyer switch, so AppMetrica hears of the ad in any case. Success and failure
    // share one event name and differ in result.
    LogAppMetricaEvent(k_AM_AdsWatched,
                       {{"ad_type", "interstitial"}, {"placement", i_PlacementName}, {"result", "watched"}});
}

void AnalyticsManagerBase::LogInterstitialShownFailed(const std::string& i_PlacementName,
                                                      const IAdNetworkError& i_Error) {
    // Facebook hears of the failure without its error; AppsFlyer gets the code and description.
    LogEvent("ad_show", "interstitial", "false", 0,
             {kv("Type", "interstitial"), kv("Place", i_PlacementName), kv("Success", "false")});
    if (SendAdsEventsAppsFlyer)
        LogAppsFlyerEvent("ad_show", {{"Network", k_Network},
                                      {"Place", i_PlacementName},
                                      {"Success", "false"},
                                      {"ErrCode", std::to_string(i_Error.code)},
                                      {"ErrDesc", i_Error.description}});
    LogAppMetricaEvent(k_AM_AdsWatched,
                       {{"ad_type", "interstitial"}, {"placement", i_PlacementName}, {"result", "failed"}});
}

// Bound to SuccessEvent, so it reports an earned reward and not the opening of the video. A video
// closed early, without a reward, isn't reported here.
void AnalyticsManagerBase::LogRewardVideoShownSuccess(const std::string& i_PlacementName) {
    // The outcome is spelled True here and true for banners and interstitials. GameAnalytics has
    // it as part of the name, "ad_show:rewardVideo:True", so a change of case would start a
    // separate event.
    LogEvent("ad_show", "rewardVideo", "True", 0,
             {kv("Type", "reward"), kv("Place", i_PlacementName), kv("Success", "True")});
    if (SendAdsEventsAppsFlyer) {
        LogAppsFlyerEvent(k_AF_AdRewardVideo, {{"Network", k_Network}, {"Place", i_PlacementName}});
        LogAppsFlyerEvent(
            "ad_show",
            {{"Network", k_Network}, {"Type", "reward"}, {"Place", i_PlacementName}, {"Success", "true"}});
    }
    LogAppMetricaEvent(k_AM_AdsWatched,
                       {{"ad_type", "rewarded"}, {"placement", i_PlacementName}, {"result", "watched"}});
}

void AnalyticsManagerBase::LogRewardVideoShownFailed(const std::string& i_PlacementName,
                                                     const IAdNetworkError& i_Error) {
    LogEvent("ad_show", "rewardVideo", "False", 0,
             {kv("Type", "reward"), kv("Place", i_PlacementName), kv("Success", "False"),
              kv("ErrCode", i_Error.code), kv("ErrDesc", i_Error.description)});
    if (SendAdsEventsAppsFlyer)
        LogAppsFlyerEvent("ad_show", {{"Network", k_Network},
                                      {"Type", "reward"},
                                      {"Place", i_PlacementName},
                                      {"Success", "false"},
                                      {"ErrCode", std::to_string(i_Error.code)},
                                      {"ErrDesc", i_Error.description}});
    // The counterpart of the success report: the same event name and ad type, with only the result
    // changed, so the two can be compared directly.
    LogAppMetricaEvent(k_AM_AdsWatched,
                       {{"ad_type", "rewarded"}, {"placement", i_PlacementName}, {"result", "failed"}});
}

// Lists just the switches to be set from outside. The initialised and listening flags are left
// out, as they describe the current run and must begin unset.
void AnalyticsManagerBase::Reflect(th::Reflector<AnalyticsManagerBase>& r) {
    r.Base<Singleton<AnalyticsManager>>()
        .Field("SendGameLaunchEvent", &AnalyticsManagerBase::SendGameLaunchEvent)
        .Field("SendGameLaunchEventAppsFlyer", &AnalyticsManagerBase::SendGameLaunchEventAppsFlyer)
        .Field("SendAdsEventsAppsFlyer", &AnalyticsManagerBase::SendAdsEventsAppsFlyer)
        .Field("AnalyticsServices", &AnalyticsManagerBase::AnalyticsServices)
        .Field("IsCurrentLevelZeroBased", &AnalyticsManagerBase::IsCurrentLevelZeroBased);
}

} // namespace VelmoraSDKSlim
