// The analytics manager's start-up, fan-out primitives and game events, read back from the
// analytics SDK's memory log.
#include "tests/kit/analytics/AnalyticsFixture.h"

#include "platform/core/RunMode.h"

namespace VelmoraSDKSlim::test {
namespace {

using th::eAnalyticsRecordKind;
using th::eAnalyticsService;
// Each test drives the manager by a direct call, a game action or a raised static signal, and then
// compares the records each service received, in order. Settings that start-up reads are changed
// before Boot or BootReady, and ClearRecords afterwards drops the start-up traffic, so that index
// 0 is the first record of the step under test. Nothing waits in real time: Step and StepFor move
// the engine's clock, which is how the delayed launch event is reached. LevelEndChainTest builds
// on the same fixture to follow the end of a level through to the ad adapter.
constexpr auto FB = eAnalyticsService::Facebook;
constexpr auto GA = eAnalyticsService::GameAnalytics;
constexpr auto AF = eAnalyticsService::AppsFlyer;
constexpr auto AM = eAnalyticsService::AppMetrica;

class AnalyticsManagerTest : public AnalyticsFixture {};

// The arguments are event, parameter, value, number and extra pairs. Facebook gets parameter and
// value as its first pair, but a value of "None" shifts them: ("RateUs", "Yes", "None") becomes
// RateUs=Yes, while ("LevelStarted", "LevelId", "3") becomes LevelId=3. GameAnalytics joins all
// three with colons, "None" included.
TEST_F(AnalyticsManagerTest, LogEventShapesTheFacebookDictionaryAndTheDesignEventName) {
    BootReady();
    ClearRecords();
    m_Analytics->LogEvent("RateUs", "Yes", "None", 0,
                          {m_Analytics->kv("RateUs", "dropped: the first pair's key"),
                           m_Analytics->kv("Flag", true), m_Analytics->kv("Flag", false),
                           m_Analytics->kv("Count", 3), m_Analytics->kv("Share", 0.5f)});
    m_Analytics->LogEvent("LevelStarted", "LevelId", "3", 7, {m_Analytics->kv("LevelId", "dropped")});

    const auto fb = Of(FB);
    ASSERT_EQ(fb.size(), 2u);
    EXPECT_EQ(fb[0].Name, "RateUs");
    // A key already present is not overwritten, so the extra RateUs pair and the second Flag both
    // vanish. Booleans arrive as the text "True", while whole numbers and fractions stay numeric.
    // The outer parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(fb[0].Params,
              (th::AnalyticsParams{
                  {"RateUs", Text("Yes")}, {"Flag", Text("True")}, {"Count", Int(3)}, {"Share", 0.5}}));
    EXPECT_EQ(fb[1].Params, (th::AnalyticsParams{{"LevelId", Text("3")}}));
    const auto ga = Of(GA);
    ASSERT_EQ(ga.size(), 2u);
    EXPECT_EQ(ga[0].Name, "RateUs:Yes:None");
    EXPECT_EQ(ga[1].Name, "LevelStarted:LevelId:3");
    // The numeric argument travels apart from the name, as a floating-point "value": the 7 passed
    // above arrives as 7.0.
    EXPECT_EQ(ga[1].Params, (th::AnalyticsParams{{"value", 7.0}}));
    EXPECT_TRUE(Of(AF).empty());
    EXPECT_TRUE(Of(AM).empty());
}

// Each setter clears what the one before it stored, flag and value alike, so a pair never claims
// two types. ClearValues resets the flags but keeps the key.
TEST_F(AnalyticsManagerTest, KvSettersLeaveExactlyOneFlag) {
    VelmoraSDKSlim::kv p;
    p.key = "k";
    p.SetValueString("s");
    p.SetValueLong(4);
    EXPECT_TRUE(p.IsLong);
    EXPECT_FALSE(p.IsString || p.IsDouble);
    EXPECT_EQ(p.valueString, "");
    p.SetValueDouble(1.5);
    EXPECT_TRUE(p.IsDouble && !p.IsLong && p.valueLong == 0);
    p.ClearValues();
    EXPECT_FALSE(p.IsString || p.IsLong || p.IsDouble);
    EXPECT_EQ(p.key, "k");
}

// The editor mode is the program's own (th::RunMode, which --no-splash sets).
TEST_F(AnalyticsManagerTest, InsideTheEditorLogEventSendsNothingButAppMetricaAndAppsFlyerStillDo) {
    BootReady();
    ClearRecords();
    EXPECT_FALSE(m_Analytics->IsRunningInEditor());
    // The mode is added after start-up and still takes effect, because IsRunningInEditor looks it
    // up when called instead of keeping an answer from boot.
    m_Engine.AddSystem<th::RunMode>().InEditor = true;
    EXPECT_TRUE(m_Analytics->IsRunningInEditor());
    // LogEvent is the path that the editor check stops, which silences Facebook and GameAnalytics
    // together. The two calls after it go to their services directly and pass.
    m_Analytics->LogEvent("ad_show", "banner", "true", 0, {});
    m_Analytics->LogAppMetricaEvent("rate_us", {{"rate_result", Text("No")}});
    m_Analytics->LogAppsFlyerEvent("ad_banner", {{"Place", Text("p")}});
    EXPECT_TRUE(Of(FB).empty());
    EXPECT_TRUE(Of(GA).empty());
    EXPECT_EQ(Names(AM), Strings{"rate_us"});
    EXPECT_EQ(Names(AF), Strings{"ad_banner"});
}

TEST_F(AnalyticsManagerTest, AppsFlyerStartsWithTheStoreIdOfThePlatformItRunsOn) {
    // Set before Boot, since start-up hands the id to AppsFlyer.
    m_Settings->General.AppStoreId = "id1234567890";
    th::RunMode& mode = m_Engine.AddSystem<th::RunMode>();
    mode.Platform = th::eDevicePlatform::IPhone;
    Boot();
    Step();
    EXPECT_EQ(Sdk().AppsFlyer().AppId(), "id1234567890");
    // The loop changes the mode through the reference and repeats InitAppsFlyer by hand, as
    // start-up has already run. Desktop has no store id of its own here and shares Android's
    // package name.
    for (const auto platform : {th::eDevicePlatform::Android, th::eDevicePlatform::Desktop}) {
        mode.Platform = platform;
        m_Analytics->InitAppsFlyer();
        EXPECT_EQ(Sdk().AppsFlyer().AppId(), "com.velmora.tidyhand") << static_cast<int>(platform);
    }
}

TEST_F(AnalyticsManagerTest, TheLaunchEventComesTwoSecondsAfterStartWithoutFirebase) {
    // Leaving Firebase out of the mask lets the two seconds count from start; with it in, they
    // count from the ready signal.
    m_Analytics->AnalyticsServices = eAnalyticsServices::GameAnalytics | eAnalyticsServices::Facebook;
    m_Storage->SetTotalAttempts(9);
    Boot();
    // The steps bracket the delay: nothing at 1.9 seconds, the event by 2.1.
    StepFor(1.9f);
    EXPECT_TRUE(Of(GA).empty());
    StepFor(0.2f);
    const auto ga = Of(GA);
    ASSERT_EQ(ga.size(), 1u);
    EXPECT_EQ(ga[0].Name, "LogAppLaunchEvent:GameLaunchCount:1");
    // The number sent with the launch is the stored total of attempts, 9, while the launch count
    // sits in the event name.
    EXPECT_EQ(ga[0].Params, (th::AnalyticsParams{{"value", 9.0}}));
    const auto fb = Of(FB);
    // A fatal assertion, because the lines below index fb[0] and fb[1] and would read past the end
    // of a shorter list.
    ASSERT_GE(fb.size(), 2u);
    EXPECT_EQ(fb[0].Name, th::FacebookClient::k_ActivateAppEvent);
    EXPECT_EQ(fb[1].Name, "LogAppLaunchEvent");
    EXPECT_EQ(fb[1].Params.Items()[0].Key, "LogAppLaunchEvent");
    // The summary is cut to Facebook's 100 characters, so Facebook takes the event.
    const std::string summary = m_Analytics->m_GameLaunchDetails();
    EXPECT_EQ(summary, "GameLaunch: 1 HighScoreLevel: 2 TotalAttempts: 9 TotalVideosWatched: 0 FbIds:   "
                       "Name: Tidyhand Config: 0.1");
    // The summary is 106 characters long, so the cut drops the last six and the value ends in
    // "Confi". The text is plain ASCII, which lets substr count characters here.
    EXPECT_EQ(fb[1].Params.Items()[0].Value, th::AnalyticsValue(summary.substr(0, 100)));
    EXPECT_EQ(fb.size(), 3u) << "no warning row: " << fb.back().Name; // then the UDID property
}

// The hundred characters take 200 bytes, so a cut by bytes would halve the text. The longer string
// adds one three-byte character, making 101 characters in 203 bytes, and only that last one may
// go. Both the main value and the extra pair pass through the cut.
TEST_F(AnalyticsManagerTest, FacebookValuesAreCutAtOneHundredCharactersNotBytes) {
    BootReady();
    ClearRecords();
    std::string hundred, longer;
    for (int i = 0; i < 100; ++i) hundred += "\xc3\xa9"; // "é", two bytes each
    longer = hundred + "\xe2\x82\xac";
    m_Analytics->LogEvent("Long", "Fits", hundred, 0, {m_Analytics->kv("Cut", longer)});
    const auto fb = Of(FB);
    ASSERT_EQ(fb.size(), 1u) << "no warning row";
    EXPECT_EQ(fb[0].Params, (th::AnalyticsParams{{"Fits", hundred}, {"Cut", hundred}}));
}

TEST_F(AnalyticsManagerTest, WithFirebaseTheLaunchWaitsForTheReadySignal) {
    Boot();
    // Five seconds is well past the two-second delay, so the silence shows that the delay has not
    // begun, not that it is still running.
    StepFor(5.f);
    EXPECT_TRUE(Of(GA).empty());
    AnalyticsManagerBase::OnFirebaseInitializedEvent.Raise();
    StepFor(1.f);
    EXPECT_TRUE(Of(GA).empty());
    // This brings the time since the signal to 2.1 seconds, just over the delay.
    StepFor(1.1f);
    EXPECT_EQ(Names(GA), Strings{"LogAppLaunchEvent:GameLaunchCount:1"});
}

TEST_F(AnalyticsManagerTest, WithoutTheLaunchEventOnlyTheUdidPropertyIsSet) {
    m_Analytics->AnalyticsServices = eAnalyticsServices::GameAnalytics | eAnalyticsServices::Facebook;
    m_Analytics->SendGameLaunchEvent = false;
    // The AppsFlyer launch switch is on, yet no launch event reaches AppsFlyer: with
    // SendGameLaunchEvent off it has no effect.
    m_Analytics->SendGameLaunchEventAppsFlyer = true;
    Boot();
    StepFor(2.5f);
    EXPECT_TRUE(Of(GA).empty());
    EXPECT_TRUE(Of(AF).size() == 1 && Of(AF)[0].Kind == eAnalyticsRecordKind::Log); // conversion data only
    const auto fb = Of(FB);
    ASSERT_EQ(fb.size(), 2u);
    EXPECT_EQ(fb[1].Kind, eAnalyticsRecordKind::UserProperties);
    const th::AnalyticsValue* udid = fb[1].Params.Find("UDID");
    // Fatal, because the pointer is dereferenced below. The same identifier goes out under both
    // "UDID" and "user_id", and std::get would throw if it were not text.
    ASSERT_NE(udid, nullptr);
    EXPECT_EQ(*fb[1].Params.Find("user_id"), *udid);
    EXPECT_EQ(std::get<std::string>(*udid).size(), 36u);
}

// With 4 stored, the launch event reports 4 and the level event reports 5, so the two figures
// differ by one for the same stored level. Code that compares them must allow for this.
TEST_F(AnalyticsManagerTest, TheLaunchReportsTheStoredHighScoreLevelWhileLevelEventsShiftIt) {
    m_Analytics->AnalyticsServices = eAnalyticsServices::GameAnalytics | eAnalyticsServices::Facebook;
    m_Analytics->SendGameLaunchEventAppsFlyer = true;
    m_Storage->SetHighScoreLevel(4);
    Boot();
    StepFor(2.1f);
    const auto fb = Of(FB);
    ASSERT_GE(fb.size(), 2u);
    EXPECT_EQ(*fb[1].Params.Find("HighScoreLevel"), Int(4));
    EXPECT_EQ(*fb[1].Params.Find("FacebookAppIds"), Text(""));
    // AppsFlyer receives its launch event although the mask names only GameAnalytics and Facebook;
    // its own switch decides. The count is sent as text, not as a number.
    EXPECT_EQ(Of(AF).back().Name, "app_launch");
    EXPECT_EQ(Of(AF).back().Params, (th::AnalyticsParams{{"GameLaunchCount", Text("1")}}));
    ClearRecords();
    m_Game->LevelStarted();
    EXPECT_EQ(*Of(FB)[0].Params.Find("HighScoreLevel"), Int(5));
}

// The key alone decides: the second call brings a different value, 0.2, and is still dropped
// without a record.
TEST_F(AnalyticsManagerTest, SetPropertyKeepsTheFirstValueAndSendsNothingAgain) {
    BootReady();
    ClearRecords();
    m_Analytics->SetProperty("ConfigVersion", "0.1");
    m_Analytics->SetProperty("ConfigVersion", "0.2");
    const auto fb = Of(FB);
    ASSERT_EQ(fb.size(), 1u);
    EXPECT_EQ(*fb[0].Params.Find("ConfigVersion"), Text("0.1"));
}

TEST_F(AnalyticsManagerTest, FacebookAppIdsJoinTheFirstTwo) {
    Boot();
    // Only the first entry spells out the pair type; the other two are bare braces that convert to
    // it. They cover a third id being dropped, a single id without a trailing space, and no ids at
    // all.
    for (auto [ids, text] :
         {std::pair<Strings, std::string>{{"a", "b", "c"}, "a b"}, {{"a"}, "a"}, {{}, ""}}) {
        Sdk().Facebook().AppIds = ids;
        EXPECT_EQ(m_Analytics->GetFacebookAppIds(), text);
    }
}

TEST_F(AnalyticsManagerTest, ZeroBasedLevelZeroIsReportedAsOne) {
    Boot();
    m_Storage->SetCurrentLevel(0);
    EXPECT_EQ(m_Analytics->CurrentLevel(), 1);
    ClearRecords();
    // Even an event without parameters carries the level, which the manager adds itself.
    m_Analytics->LogAppMetricaEvent("e");
    EXPECT_EQ(Of(AM)[0].Params, (th::AnalyticsParams{{"level", Int(1)}}));
    // The flag is read on every call, so the same stored 0 is now reported as 0.
    m_Analytics->IsCurrentLevelZeroBased = false;
    EXPECT_EQ(m_Analytics->CurrentLevel(), 0);
}

// One game action fans out differently per service. A start or an end gives GameAnalytics two
// records, the design event and a progression event, and AppMetrica one; a continue gives
// GameAnalytics only the design event and AppMetrica nothing.
TEST_F(AnalyticsManagerTest, LevelEventsInEveryServicesShape) {
    BootReady();
    m_Storage->SetCurrentLevel(6); // reported as 7
    m_Storage->SetCurrentScore(120);
    ClearRecords();
    m_Game->LevelStarted();
    m_Game->LevelContinue();
    m_Game->GameOver(true);
    const auto fb = Of(FB);
    ASSERT_EQ(fb.size(), 3u);
    EXPECT_EQ(fb[0].Name, "LevelStarted");
    EXPECT_EQ(fb[0].Params, (th::AnalyticsParams{{"LevelId", Text("7")},
                                                 {"CurrentScore", Int(120)},
                                                 {"HighScore", Int(120)},
                                                 {"CurrentLevel", Int(7)},
                                                 {"HighScoreLevel", Int(7)},
                                                 {"CurrentLevelAttempts", Int(0)}}));
    EXPECT_EQ(fb[1].Name, "LevelContinued");
    EXPECT_EQ(*fb[1].Params.Find("MaxContinueAmount"), Int(1));
    EXPECT_EQ(*fb[1].Params.Find("CurrContinueAmount"), Int(1));
    EXPECT_EQ(fb[2].Name, "LevelFailed");
    EXPECT_EQ(*fb[2].Params.Find("GameOverSessionAttempts"), Int(1));
    EXPECT_EQ(*fb[2].Params.Find("TotalAttempts"), Int(1));
    // The progression name pads the level to two digits, so 7 becomes "07".
    EXPECT_EQ(Names(GA), (Strings{"LevelStarted:LevelId:7", "Start:07", "LevelContinued:LevelId:7",
                                  "LevelFailed:LevelId:7", "Fail:07"}));
    const auto am = Of(AM);
    ASSERT_EQ(am.size(), 2u);
    EXPECT_EQ(am[0].Name, "level_start");
    EXPECT_EQ(am[1].Params, (th::AnalyticsParams{{"level", Int(7)}, {"result", Text("lose")}}));
    // The log text leaves out the level, which the manager adds to the event, and shows only the
    // event's own parameter.
    EXPECT_EQ(m_Analytics->AppMetricaTupleLogs(), " (result: lose) ");

    // Stored 122 is reported as 123, and the padding leaves three digits whole: "Complete:123".
    m_Storage->SetCurrentLevel(122);
    ClearRecords();
    m_Game->LevelCompleted();
    EXPECT_EQ(Names(GA), (Strings{"LevelCompleted:LevelId:123", "Complete:123"}));
    EXPECT_EQ(Of(AM)[0].Params, (th::AnalyticsParams{{"level", Int(123)}, {"result", Text("win")}}));
}

// A number given with the answer replaces its text for AppMetrica: ("Yes", 4) sends 4, and "Later"
// alone sends "Later". GameAnalytics sees the text in both cases.
TEST_F(AnalyticsManagerTest, RateUsResultsReachAppMetricaAsNumberOrText) {
    BootReady();
    ClearRecords();
    m_Analytics->LogRateUsEvent("Yes", 4);
    m_Analytics->LogRateUsEvent("Later");
    const auto am = Of(AM);
    ASSERT_EQ(am.size(), 2u);
    EXPECT_EQ(*am[0].Params.Find("rate_result"), Int(4));
    EXPECT_EQ(*am[1].Params.Find("rate_result"), Text("Later"));
    EXPECT_EQ(Names(GA), (Strings{"RateUs:Yes:None", "RateUs:Later:None"}));
}

TEST_F(AnalyticsManagerTest, TheSettledRemoteConfigurationReportsItsVersion) {
    BootReady();
    ClearRecords();
    // Raised with false, and the version is still reported.
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Raise(false);
    EXPECT_EQ(Sdk().GameAnalytics().CustomDimension01(), "ConfigVersion_0.1");
    EXPECT_EQ(Names(GA), Strings{"ConfigVersion_0.1"});
    EXPECT_EQ(Names(FB), (Strings{"user_properties", "ConfigVersion"}));
    EXPECT_EQ(Of(FB)[1].Params, (th::AnalyticsParams{{"Version", Text("0.1")}}));
}

TEST_F(AnalyticsManagerTest, AttributionAnswersAreWrittenToTheAppsFlyerLog) {
    BootReady();
    // The records are not cleared here, because the answer being checked arrives during start-up.
    const auto af = Of(AF);
    ASSERT_EQ(af.size(), 1u);
    EXPECT_EQ(af[0].Kind, eAnalyticsRecordKind::Log);
    EXPECT_EQ(af[0].Name, "didReceiveConversionData");
    EXPECT_TRUE(m_Analytics->IsAppsFlyerInitialized());
}

TEST_F(AnalyticsManagerTest, PauseAndResumeAreReported) {
    BootReady();
    ClearRecords();
    m_Engine.SendApplicationPause(true);
    m_Engine.SendApplicationPause(false);
    EXPECT_EQ(Names(GA), (Strings{"OnApplicationPause:True:None", "OnApplicationPause:False:None"}));
    // Resuming sends Facebook one record more than pausing does: the activation follows the second
    // pause event.
    EXPECT_EQ(Names(FB),
              (Strings{"OnApplicationPause", "OnApplicationPause", th::FacebookClient::k_ActivateAppEvent}));
}

// The signals are static and outlive the manager, so its destruction must take its handlers off
// them, or the raises below would call into a destroyed object. Counts are compared with their
// earlier values, as other listeners may be present. The last step runs past the launch delay, and
// m_Analytics must not be used after the destroy.
TEST_F(AnalyticsManagerTest, AGoneManagerLeavesTheStaticSignals) {
    Boot();
    const std::size_t ready = AnalyticsManagerBase::OnFirebaseInitializedEvent.Count();
    const std::size_t updated = RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Count();
    m_Engine.DestroyImmediate(&m_Analytics->GetGameObject());
    EXPECT_EQ(AnalyticsManagerBase::OnFirebaseInitializedEvent.Count(), ready - 1);
    EXPECT_EQ(RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Count(), updated - 1);
    AnalyticsManagerBase::OnFirebaseInitializedEvent.Raise();
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Raise(true);
    StepFor(3.f);
}

TEST_F(AnalyticsManagerTest, AdOutcomesInEachServicesShape) {
    m_Analytics->SendAdsEventsAppsFlyer = true;
    BootReady();
    ClearRecords();
    // A watched reward video gives AppsFlyer two events, "ad_reward" and then "ad_show", but the
    // other services one "ad_show" or its equivalent. The spelling of success differs too: "True"
    // for Facebook, "true" for AppsFlyer.
    AdsManager::RewardVideoEventsGlobal.SuccessEvent.Raise("shop");
    EXPECT_EQ(Of(FB)[0].Params, (th::AnalyticsParams{{"rewardVideo", Text("True")},
                                                     {"Type", Text("reward")},
                                                     {"Place", Text("shop")},
                                                     {"Success", Text("True")}}));
    EXPECT_EQ(Names(GA), Strings{"ad_show:rewardVideo:True"});
    EXPECT_EQ(Names(AF), (Strings{"ad_reward", "ad_show"}));
    EXPECT_EQ(Of(AF)[0].Params,
              (th::AnalyticsParams{{"Network", Text("ironSource")}, {"Place", Text("shop")}}));
    EXPECT_EQ(Of(AF)[1].Params, (th::AnalyticsParams{{"Network", Text("ironSource")},
                                                     {"Type", Text("reward")},
                                                     {"Place", Text("shop")},
                                                     {"Success", Text("true")}}));
    EXPECT_EQ(Of(AM)[0].Params, (th::AnalyticsParams{{"level", Int(1)},
                                                     {"ad_type", Text("rewarded")},
                                                     {"placement", Text("shop")},
                                                     {"result", Text("watched")}}));

    ClearRecords();
    // The error's code and text reach AppsFlyer, with the code as text "3", but are absent from
    // the Facebook event, which writes "false" in lower case here.
    AdsManager::InterstitialEventsGlobal.ShownFailEvent.Raise("level_end", IAdNetworkError(3, "no fill"));
    EXPECT_EQ(Of(FB)[0].Params, (th::AnalyticsParams{{"interstitial", Text("false")},
                                                     {"Type", Text("interstitial")},
                                                     {"Place", Text("level_end")},
                                                     {"Success", Text("false")}}));
    EXPECT_EQ(Of(AF)[0].Params, (th::AnalyticsParams{{"Network", Text("ironSource")},
                                                     {"Place", Text("level_end")},
                                                     {"Success", Text("false")},
                                                     {"ErrCode", Text("3")},
                                                     {"ErrDesc", Text("no fill")}}));
    EXPECT_EQ(*Of(AM)[0].Params.Find("result"), Text("failed"));

    ClearRecords();
    AdsManager::BannerEventsGlobal.ShownEvent.Raise("None");
    AdsManager::BannerEventsGlobal.FailedEvent.Raise("None", IAdNetworkError(-1, "timeout"));
    EXPECT_EQ(Names(AF), (Strings{"ad_banner", "ad_show", "ad_show"}));
    EXPECT_EQ(*Of(AF)[1].Params.Find("Type"), Text("banner"));
    // A failed banner does carry its error to Facebook, with the code as a number. Index 1 is the
    // failure, since the shown banner made the first record.
    EXPECT_EQ(*Of(FB)[1].Params.Find("ErrCode"), Int(-1));
    EXPECT_EQ(*Of(FB)[1].Params.Find("ErrDesc"), Text("timeout"));
    EXPECT_TRUE(Of(AM).empty()); // banners send nothing to AppMetrica

    // The switch is read for each event, so turning it off after start-up stops AppsFlyer at once
    // and leaves Facebook as it was.
    m_Analytics->SendAdsEventsAppsFlyer = false;
    ClearRecords();
    AdsManager::InterstitialEventsGlobal.ShownEvent.Raise("level_end");
    EXPECT_TRUE(Of(AF).empty());
    EXPECT_EQ(Names(FB), Strings{"ad_show"});
}

// Sets up a running game in which every level end is due an interstitial, so that a missing one
// can only come from the rule under test.
class LevelEndChainTest : public AnalyticsManagerTest {
protected:
    void SetUp() override {
        AnalyticsManagerTest::SetUp();
        BootReady();
        FirebaseRemoteConfig& c = m_Remote->FirebaseRemoteConfig;
        c.IsInterstitialEnabled.SetValue(true);
        // A counter of 1 makes each completed or failed level due, with no levels to sit out in
        // between.
        c.InterstitialLevelCompleteCounter.SetValue(1);
        c.InterstitialLevelFailedCounter.SetValue(1);
        StepFor(0.5f); // the adapter starts and loads
    }
    // Whether ending the level with the reported number i_Level showed an interstitial.
    bool EndLevel(int i_Level, bool i_Completed) {
        const int before = m_Adapter->InterstitialShows;
        m_Storage->SetCurrentLevel(i_Level - 1);
        if (i_Completed) {
            m_Game->LevelCompleted();
        } else {
            m_Game->LevelStarted();
            m_Game->GameOver(true);
        }
        return m_Adapter->InterstitialShows > before;
    }
};

TEST_F(LevelEndChainTest, ACompletedLevelAsksForAnInterstitialUnlessTheRatingPromptOpens) {
    EXPECT_TRUE(EndLevel(3, true));
    EXPECT_FALSE(EndLevel(6, true)); // the prompt takes the interstitial's place
    EXPECT_TRUE(m_Popup->GetGameObject().ActiveSelf());
    EXPECT_TRUE(EndLevel(7, false)); // a failure asks too, and never prompts
    // Levels 3 and 7 showed one each; level 6 gave its place to the prompt.
    EXPECT_EQ(m_Storage->TotalInterstitialsWatched(), 2);
}

TEST_F(LevelEndChainTest, TheRequestedTypeFollowsTheRemoteCoolDowns) {
    using Type = InterstitialHandler::InterstitialType;
    FirebaseRemoteConfig& c = m_Remote->FirebaseRemoteConfig;
    struct Case {
        int RewardCoolDown, InterstitialCoolDown;
        bool Completed;
        Type Expected;
    } cases[] = {{0, 0, true, Type::LevelCompleted},
                 {0, 0, false, Type::LevelFailed},
                 {5, 0, true, Type::TimeBased},
                 {0, 30, false, Type::TimeBased}};
    for (const Case& k : cases) {
        c.RewardVideoCoolDown.SetValue(k.RewardCoolDown);
        c.InterstitialCoolDown.SetValue(k.InterstitialCoolDown);
        EXPECT_EQ(m_Analytics->InterstitialTypeFor(k.Completed), k.Expected)
            << k.RewardCoolDown << " " << k.InterstitialCoolDown << " " << k.Completed;
    }
}

TEST_F(LevelEndChainTest, ARootWithoutAnAdsManagerIsASetUpFault) {
    // The missing manager is reported by an exception, not treated as a level end without an ad.
    m_Root->Ads = nullptr;
    EXPECT_THROW(m_Analytics->TryShowInterstitial(true), std::logic_error);
}

} // namespace
} // namespace VelmoraSDKSlim::test
