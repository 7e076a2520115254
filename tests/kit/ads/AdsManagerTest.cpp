// The ads manager over an adapter that answers at once: when the adapter starts, the automatic
// banner and first load, the gates, the watched-ad counters and the cool-down, the launch
// interstitial, the availability poll and pause forwarding.
#include "kit/ads/AdsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/core/MainThreadDispatcher.h"
#include "platform/core/RunMode.h"
#include "tests/kit/ads/AdsTestScene.h"
#include "tests/kit/ads/FakeMediation.h"
#include "tests/support/LogCapture.h"

namespace {

using th::test::AdsTestOptions;
using th::test::AdsTestScene;
using th::test::FakeMediation;
using VelmoraSDKSlim::AdsManager;

// Each test calls Make() itself, because many need fields set before the creation hooks run. Ads()
// and m_Adapter are usable from then on. The scene is held by pointer so that a test can destroy
// it and build a second one.
class AdsManagerTest : public ::testing::Test {
protected:
    /// Builds the scene; i_Configure runs before the creation hooks.
    void Make(std::function<void(AdsTestScene&)> i_Configure = {}) {
        AdsTestOptions options = th::test::WithFakeAdapter<AdsTestOptions>(m_Adapter);
        options.Configure = std::move(i_Configure);
        // Building the scene runs no frame, so a test can still change remote switches or the
        // adapter's answers before the manager's first frame starts the adapter.
        m_Scene = std::make_unique<AdsTestScene>(std::move(options));
    }
    AdsManager& Ads() { return *m_Scene->Ads; }

    FakeMediation* m_Adapter = nullptr;
    std::unique_ptr<AdsTestScene> m_Scene;
};

TEST_F(AdsManagerTest, ATimeOutOfZeroStartsTheAdapterOnTheNextFrameFromTheStoredValues) {
    Make();
    EXPECT_EQ(m_Adapter->Inits, 0) << "nothing before the first frame";
    int initialised = 0;
    // The event is static and outlives the test, while the lambda refers to a local counter, so
    // the token has to be removed before the test returns.
    const th::EventToken t = AdsManager::OnAdsMediationInitialized.AddLambda([&] { ++initialised; });
    m_Scene->Frame();
    AdsManager::OnAdsMediationInitialized.Remove(t);
    EXPECT_EQ(m_Adapter->Inits, 1);
    EXPECT_TRUE(Ads().IsInit);
    EXPECT_EQ(initialised, 1);
}

TEST_F(AdsManagerTest, ARemoteUpdateBeforeTheTimeOutStartsTheAdapterAndALaterOneStartsNothingNew) {
    Make([](AdsTestScene& s) { s.Ads->RemoteConfigTimeoutSeconds = 5; });
    m_Scene->Frame();
    EXPECT_EQ(m_Adapter->Inits, 0);
    VelmoraSDKSlim::RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Raise(true);
    // No frame runs between the raise and this check: the adapter is started from within the
    // update event.
    EXPECT_EQ(m_Adapter->Inits, 1);
    EXPECT_FALSE(Ads().IsInvoking("RemoteConfigTimeout")) << "the time-out is cancelled";
    VelmoraSDKSlim::RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Raise(false);
    // Six seconds take the clock past the five second time-out, so neither the cancelled timer nor
    // the second update has started the adapter again.
    m_Scene->RunFor(6, 0.25f);
    EXPECT_EQ(m_Adapter->Inits, 1);
}

TEST_F(AdsManagerTest, AdsOffAtTheTimeOutStartWhenALaterUpdateFindsThemOn) {
    Make();
    m_Scene->Config().IsAdsEnabled.SetValue(false);
    m_Scene->RunFor(2, 0.25f);
    EXPECT_EQ(m_Adapter->Inits, 0);
    // The refused start must leave this flag false. It is what tells a start that is still to come
    // from one already made, and the update below depends on the start being open.
    EXPECT_FALSE(Ads().WasInitMediationCalled());
    m_Scene->Config().IsAdsEnabled.SetValue(true);
    VelmoraSDKSlim::RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Raise(true);
    EXPECT_EQ(m_Adapter->Inits, 1);
}

TEST_F(AdsManagerTest, TheBannerAndTheFirstLoadComeBannerDelayStartAfterInitialisation) {
    Make([](AdsTestScene& s) { s.Ads->BannerDelayStart = 2; });
    m_Scene->EnableAllAds();
    int bannerShown = 0;
    const th::EventToken t = AdsManager::OnBannerShown.AddLambda([&] { ++bannerShown; });
    m_Scene->Frame();
    // The frame before has initialised the adapter, so the two second delay runs from there: 1.9 s
    // falls just short of it, and the further 0.2 s reaches 2.1 s.
    m_Scene->RunFor(1.9f, 0.1f);
    EXPECT_EQ(m_Adapter->BannerShows, 0);
    m_Scene->RunFor(0.2f, 0.1f);
    AdsManager::OnBannerShown.Remove(t);
    EXPECT_EQ(m_Adapter->BannerShows, 1);
    // The automatic banner is shown without a placement of its own, and "None" stands in for it.
    EXPECT_EQ(m_Adapter->Banner_->PlacementId, "None");
    EXPECT_EQ(bannerShown, 1) << "the global Shown relayed as OnBannerShown";
    EXPECT_EQ(m_Adapter->InterstitialLoads, 1);
}

TEST_F(AdsManagerTest, WithBannersOffRemotelyOnlyTheLoadComes) {
    Make();
    m_Scene->EnableAllAds();
    // Has to follow EnableAllAds(), which switches banners on. The first interstitial load shares
    // the banner's delay but not its switch, so it still comes.
    m_Scene->Config().IsBannerEnabled.SetValue(false);
    m_Scene->RunFor(2, 0.25f);
    EXPECT_EQ(m_Adapter->BannerShows, 0);
    EXPECT_EQ(m_Adapter->InterstitialLoads, 1);
}

TEST_F(AdsManagerTest, CommandsBeforeInitialisationOrWithTheirSwitchOffAreDroppedWithoutCallbacks) {
    Make();
    // Set before the first frame, because that frame starts the adapter, and by default it would
    // report itself initialised at once.
    m_Adapter->InitCompletesAtOnce = false;
    m_Scene->EnableAllAds();
    int callbacks = 0;
    // One lambda serves as the callback for several commands, so a single counter covers any of
    // them calling back.
    auto any = [&](const std::string&) { ++callbacks; };
    auto commands = [&] {
        Ads().ShowBanner(any, "None", any, nullptr, any);
        Ads().HideBanner();
        Ads().DestroyBanner();
        Ads().LoadInterstitial();
        Ads().ShowInterstitial(any, "None", any, any, nullptr);
        Ads().ShowRewardVideo(any, "None", any, nullptr, nullptr);
    };
    m_Scene->Frame(); // started, not yet initialised
    commands();
    EXPECT_EQ(m_Adapter->BannerShows + m_Adapter->BannerHides + m_Adapter->BannerDestroys +
                  m_Adapter->InterstitialLoads + m_Adapter->InterstitialShows + m_Adapter->RewardShows,
              0);
    m_Adapter->CompleteInit();
    m_Scene->Config().IsBannerEnabled.SetValue(false);
    m_Scene->Config().IsInterstitialEnabled.SetValue(false);
    m_Scene->Config().IsRewardVideosEnabled.SetValue(false);
    commands();
    // Hides and destroys are left out of this sum, since they do get through in this round.
    EXPECT_EQ(m_Adapter->BannerShows + m_Adapter->InterstitialLoads + m_Adapter->InterstitialShows +
                  m_Adapter->RewardShows,
              0);
    // Exactly one although commands() has run twice: the hide sent before initialisation was
    // dropped, not kept for later.
    EXPECT_EQ(m_Adapter->BannerHides, 1) << "hide and destroy only need initialisation";
    EXPECT_EQ(m_Adapter->BannerDestroys, 1);
    EXPECT_EQ(callbacks, 0);
    m_Scene->Config().IsAdsEnabled.SetValue(false);
    m_Scene->EnableAllAds();
    // Comes after EnableAllAds(), which also turns this switch on. With the three per-format
    // switches on and this one off, the zeros below are owed to the master switch alone.
    m_Scene->Config().IsAdsEnabled.SetValue(false);
    commands();
    EXPECT_EQ(m_Adapter->BannerShows + m_Adapter->InterstitialShows + m_Adapter->RewardShows, 0) << "ads off";
}

TEST_F(AdsManagerTest, ShowingAnInterstitialWithNothingLoadedAsksForALoadAndNeverCallsBack) {
    Make();
    m_Scene->EnableAllAds();
    m_Scene->Frame();
    // Changed after the first frame, so the adapter is initialised and the request gets past that
    // gate to fail on the missing ad.
    m_Adapter->InterstitialReady = false;
    int callbacks = 0;
    auto any = [&](const std::string&) { ++callbacks; };
    // Compared as a difference, so a load made earlier by the manager itself does not matter.
    const int loads = m_Adapter->InterstitialLoads;
    Ads().ShowInterstitial(any, "shop", any, any, nullptr);
    EXPECT_EQ(m_Adapter->InterstitialLoads, loads + 1);
    EXPECT_EQ(m_Adapter->InterstitialShows, 0);
    m_Scene->RunFor(1);
    m_Adapter->InterstitialReady = true;
    // Passing "None" leaves the earlier placement in the holder, so this ad is shown as "shop".
    // The earlier callbacks do not fire with it, as the count of zero below shows.
    Ads().ShowInterstitial(nullptr, "None", nullptr, nullptr, nullptr); // the next request plays through
    EXPECT_EQ(m_Adapter->InterstitialShows, 1);
    EXPECT_EQ(m_Adapter->Interstitial_->PlacementId, "shop") << "the dropped request's placement stays";
    EXPECT_EQ(callbacks, 0);
}

TEST_F(AdsManagerTest, InterstitialsShownCountAsWatchedAndRestartTheCoolDown) {
    Make();
    m_Scene->EnableAllAds();
    m_Scene->Config().InterstitialCoolDown.SetValue(25);
    m_Scene->Frame();
    std::vector<std::string> heard;
    // The argument order is not the order of events: the shown callback comes first and the open
    // callback third, yet open is heard before shown.
    Ads().ShowInterstitial([&](const std::string& p) { heard.push_back("shown " + p); }, "level_end",
                           [&](const std::string& p) { heard.push_back("open " + p); },
                           [&](const std::string& p) { heard.push_back("close " + p); }, nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"open level_end", "shown level_end", "close level_end"}));
    EXPECT_EQ(m_Scene->Storage->TotalInterstitialsWatched(), 1);
    // The adapter answers within the call and no frame has run since, so the counter holds the
    // full 25 from the remote settings.
    EXPECT_EQ(m_Scene->Storage->InterstitialCoolDownCounter, 25);
}

TEST_F(AdsManagerTest, ARewardedVideoCountsAndRestartsTheCoolDownOnlyWhenItPaidOut) {
    Make();
    m_Scene->EnableAllAds();
    m_Scene->Config().RewardVideoCoolDown.SetValue(40);
    m_Scene->Frame();
    // A starting value that is neither 0 nor the 40 set above, so both an untouched and a replaced
    // counter can be recognised.
    m_Scene->Storage->InterstitialCoolDownCounter = 12;
    std::vector<bool> closes;
    Ads().ShowRewardVideo(
        nullptr, "revive", nullptr, [&](const std::string&, bool ok) { closes.push_back(ok); }, nullptr);
    // Closes the ad through the adapter's own reward holder, first without the reward and then
    // with it. The close callback stays in place after the first, which is why one request
    // collects both results.
    m_Adapter->Reward_->OnClosed(false);
    EXPECT_EQ(m_Scene->Storage->TotalVideosWatched(), 0);
    EXPECT_EQ(m_Scene->Storage->InterstitialCoolDownCounter, 12) << "untouched without the reward";
    m_Adapter->Reward_->OnClosed(true);
    EXPECT_EQ(m_Scene->Storage->TotalVideosWatched(), 1);
    EXPECT_EQ(m_Scene->Storage->InterstitialCoolDownCounter, 40) << "replaces the interstitial cool-down";
    EXPECT_EQ(closes, (std::vector<bool>{false, true}));
}

TEST_F(AdsManagerTest, OnlyTheFirstReadyReportAfterStartShowsTheLaunchInterstitial) {
    Make();
    m_Scene->EnableAllAds();
    m_Scene->Config().InterstitalSessionStartEnabled.SetValue(true);
    m_Scene->Frame();
    m_Adapter->ReportInterstitialReady();
    // The second report finds an ad ready and the launch switch still on; only the dropped
    // subscription keeps it from showing another.
    m_Adapter->ReportInterstitialReady();
    EXPECT_EQ(m_Adapter->InterstitialShows, 1);
    EXPECT_EQ(m_Adapter->OnInterstitialAdReadyEvent().Count(), 0u) << "unsubscribed itself";
}

TEST_F(AdsManagerTest, WithoutTheLaunchSwitchAReadyReportShowsNothing) {
    Make();
    m_Scene->EnableAllAds();
    // The same steps as the test before, with the launch switch left at its default, so the switch
    // alone accounts for the different result.
    m_Scene->Frame();
    m_Adapter->ReportInterstitialReady();
    EXPECT_EQ(m_Adapter->InterstitialShows, 0);
}

TEST_F(AdsManagerTest, RewardedAvailabilityIsPolledEveryTwoSecondsAndReportedOnChange) {
    Make();
    // Must be set before the first frame, so that the manager starts from "not available" and the
    // later true counts as a change.
    m_Adapter->RewardReady = false;
    m_Scene->Frame();
    std::vector<bool> reports;
    const th::EventToken t =
        AdsManager::OnRewardVideoAvailabilityChange.AddLambda([&](bool v) { reports.push_back(v); });
    m_Adapter->RewardReady = true;
    // The first poll falls two seconds in: after 1.9 s nothing has been reported, after 2.1 s the
    // change has.
    m_Scene->RunFor(1.9f, 0.1f);
    EXPECT_TRUE(reports.empty());
    m_Scene->RunFor(0.2f, 0.1f);
    EXPECT_EQ(reports, std::vector<bool>{true});
    m_Scene->RunFor(4, 0.1f);
    EXPECT_EQ(reports, std::vector<bool>{true}) << "no change, no report";
    // A change that is undone within one poll interval goes unreported.
    m_Adapter->RewardReady = false;
    // Polls fall near 2, 4, 6 and 8 s. About 6.1 s have passed, so the reward is missing until 6.6
    // s and back before the next poll looks.
    m_Scene->RunFor(0.5f, 0.1f);
    m_Adapter->RewardReady = true;
    m_Scene->RunFor(3, 0.1f);
    AdsManager::OnRewardVideoAvailabilityChange.Remove(t);
    EXPECT_EQ(reports, std::vector<bool>{true});
}

TEST_F(AdsManagerTest, PauseAndResumeReachTheAdapterOutsideTheEditor) {
    Make();
    // No frame has run yet, so the adapter is told of a pause even before it has been initialised.
    m_Scene->E.SendApplicationPause(true);
    m_Scene->E.SendApplicationPause(false);
    EXPECT_EQ(m_Adapter->Pauses, (std::vector<bool>{true, false}));
    // Added after the scene was built, so the editor check is made at each pause and not stored at
    // creation.
    m_Scene->E.AddSystem<th::RunMode>().InEditor = true;
    m_Scene->E.SendApplicationPause(true);
    EXPECT_EQ(m_Adapter->Pauses.size(), 2u);
}

TEST_F(AdsManagerTest, TheEditorFlagMakesEveryQueryTrueOnlyInTheEditor) {
    Make([](AdsTestScene& s) { s.Ads->AdsAlwaysAvailableInEditor = true; });
    EXPECT_FALSE(Ads().AdsAlwaysAvailableInEditor) << "cleared outside the editor";
    // Make() builds the new scene before its assignment would release the old one. Resetting first
    // keeps two managers from listening to the same static events, and the adapter pointer is
    // cleared because it pointed into the old scene.
    m_Scene.reset();
    m_Adapter = nullptr;
    Make([](AdsTestScene& s) {
        s.E.AddSystem<th::RunMode>().InEditor = true;
        s.Ads->AdsAlwaysAvailableInEditor = true;
    });
    m_Scene->Config().IsAdsEnabled.SetValue(false);
    m_Scene->Config().IsInterstitialEnabled.SetValue(false);
    // The remote switches were turned off just above, so a true here can come from the editor flag
    // alone.
    EXPECT_TRUE(Ads().IsAdsMediationRemotelyEnabled());
    EXPECT_TRUE(Ads().IsInterstitialRemotelyEnabled());
    EXPECT_TRUE(Ads().IsInterstitialLoaded()) << "even before initialisation";
    EXPECT_TRUE(Ads().IsRewardVideoLoaded());
}

TEST_F(AdsManagerTest, DebugEntryPointsGoThroughTheCommands) {
    Make();
    m_Scene->EnableAllAds();
    m_Scene->Config().InterstitialLevelCompleteCounter.SetValue(1);
    m_Scene->Frame();
    Ads().ShowInterstitialNormal_Debug();
    Ads().ShowInterstitialTimedBased_Debug();
    Ads().InvokeInterstitialShown();
    // One show for each of the three calls above; the adapter finishes an ad within the call, so
    // they need no frames between them.
    EXPECT_EQ(m_Adapter->InterstitialShows, 3);
    Ads().ShowRewardVideo_Debug();
    EXPECT_EQ(m_Adapter->RewardShows, 1);
    Ads().InvokeBannerShown();
    Ads().InvokeBannerHidden();
    Ads().InvokeDestroyBanner();
    Ads().ShowMediationDebugPanel();
    // No frame runs after the commands, so the automatic banner has not come due and the count is
    // the debug call's alone.
    EXPECT_EQ(m_Adapter->BannerShows, 1);
    EXPECT_EQ(m_Adapter->BannerHides, 1);
    EXPECT_EQ(m_Adapter->BannerDestroys, 1);
    EXPECT_EQ(m_Adapter->DebuggerShows, 1);
}

TEST_F(AdsManagerTest, ASecondDispatcherInTheSceneIsAReportedErrorAndTheAdsStillWork) {
    // Must exist before Make(), because the error is reported while the scene is being created.
    th::test::LogCapture log;
    Make([](AdsTestScene& s) {
        s.E.CreateObject("Dispatcher")->AddComponent<VelmoraSDKSlim::MainThreadDispatcher>();
    });
    EXPECT_TRUE(log.HasReport(th::eLogLevel::Error, {"is a second dispatcher", "'Managers/AdsManager'"}));
    m_Scene->EnableAllAds();
    m_Scene->Frame();
    EXPECT_TRUE(VelmoraSDKSlim::MainThreadDispatcher::Exists()) << "the first one stays registered";
    int ran = 0;
    // Enqueued work waits for a frame. Running it exactly once shows that the surviving dispatcher
    // still empties its queue and the rejected one does not run it again.
    VelmoraSDKSlim::MainThreadDispatcher::Instance().Enqueue([&] { ++ran; });
    m_Scene->Frame();
    EXPECT_EQ(ran, 1);
}

TEST_F(AdsManagerTest, TheManagerCarriesTheMainThreadDispatcherAndADestroyedManagerHearsNothing) {
    Make();
    m_Scene->EnableAllAds();
    m_Scene->Frame();
    EXPECT_NE(Ads().GetGameObject().GetComponent<VelmoraSDKSlim::MainThreadDispatcher>(), nullptr);
    EXPECT_TRUE(VelmoraSDKSlim::MainThreadDispatcher::Exists());
    // Counted before the destruction and compared with one less, so listeners other than the
    // manager's do not disturb the check.
    const std::size_t listeners = AdsManager::InterstitialEventsGlobal.ShownEvent.Count();
    m_Scene->E.Destroy(&Ads().GetGameObject());
    // Carries the destruction through before the listeners are counted. The scene's Ads pointer is
    // dead from here on, so the rest of the test uses static members.
    m_Scene->Frame();
    EXPECT_EQ(AdsManager::InterstitialEventsGlobal.ShownEvent.Count(), listeners - 1);
    // The global holders are static and outlive the manager. An event passed on through them must
    // find no listener that still refers to the destroyed object.
    InterstitialEvents holder;
    holder.InjectCallBacks(AdsManager::InterstitialEventsGlobal, false);
    EXPECT_NO_THROW(holder.OnShownSuccess());
}

} // namespace
