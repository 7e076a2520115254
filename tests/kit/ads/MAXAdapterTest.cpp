// The MAX adapter over the simulated network reporting on the main thread at the start of each
// frame: what each request does on the network side, which events come at once and which on the
// main thread after the network's report, the game's sound around full-screen ads, and the loads
// that follow a dismissal or a failure.
#include "kit/ads/MAXMediation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "tests/kit/ads/AdsTestScene.h"

namespace {

using th::SimulatedMaxNetwork;
using th::test::AdsTestOptions;
using th::test::AdsTestScene;
using th::test::HeardEvents;
using th::test::k_BannerUnit;
using th::test::k_InterstitialUnit;
using th::test::k_RewardedUnit;
using VelmoraSDKSlim::AdsManager;

// Each test begins with the SDK started, music playing and the first rewarded load on its way. A
// test that needs other network behaviour calls Start again, which replaces the whole scene, so
// pointers and references into the old one must not be kept across it.
class MAXAdapterTest : public ::testing::Test {
protected:
    MAXAdapterTest() { Start(th::test::QuickNetwork()); }
    /// A fresh scene over a network with these settings, started: the SDK has reported itself ready.
    void Start(th::AdNetworkSettings i_Network) {
        // The old scene goes first: assigning the new one directly would build it while the old
        // one was still alive.
        m_Scene.reset();
        AdsTestOptions options;
        options.Network = i_Network;
        // Without this the manager would show a banner by itself and its events would mix with
        // those a test expects.
        options.Configure = [](AdsTestScene& s) { s.Ads->AutoShowBanner = false; };
        m_Scene = std::make_unique<AdsTestScene>(std::move(options));
        m_Scene->EnableAllAds();
        m_Music = m_Scene->E.CreateObject("Music")->AddComponent<th::AudioSource>();
        // Looping keeps the music playing however long a test runs, so its mute state can be read
        // at any point.
        m_Music->Loop = true;
        m_Music->SetClip("sounds/music_loop.wav");
        m_Music->Play();
        m_Scene->Frame(); // the time-out starts the SDK
        m_Scene->Frame(); // the network reports it started
    }
    AdsManager& Ads() { return *m_Scene->Ads; }
    SimulatedMaxNetwork& Net() { return *m_Scene->Network; }
    /// Loads an interstitial and waits for it.
    void LoadInterstitial() {
        // A failed assertion below leaves only this helper, not the test that called it.
        Ads().LoadInterstitial();
        ASSERT_TRUE(m_Scene->RunUntil([&] { return Ads().IsInterstitialLoaded(); }));
    }

    // The members are initialised before the constructor's body calls Start, so m_Heard is already
    // in place when the scene starts.
    std::unique_ptr<AdsTestScene> m_Scene;
    // Owned by the scene; Start points it at the new scene's music each time.
    th::AudioSource* m_Music = nullptr;
    HeardEvents m_Heard;
};

TEST_F(MAXAdapterTest, StartsOnceTheSdkReportsItStartedAndInitialisesTheUnits) {
    EXPECT_TRUE(m_Scene->Max->IsInit());
    EXPECT_TRUE(Ads().IsInit);
    EXPECT_EQ(Net().SdkKey(), "test-sdk-key-0123456789");
    EXPECT_EQ(Net().Unit(k_RewardedUnit).Loads, 1) << "the rewarded unit loads at initialisation";
    // The load was asked for in the last frame of Start and the network reports at the start of a
    // frame, so one more frame is needed before the ad is ready.
    m_Scene->Frame();
    EXPECT_TRUE(Ads().IsRewardVideoLoaded());
}

TEST_F(MAXAdapterTest, TheFirstBannerIsMadeAtTheBottomCentreInWhiteWithTheDefaultPlacement) {
    // Shown is raised on the request itself, before the banner has loaded; the load only arrives
    // with the next frame.
    Ads().ShowBanner(nullptr, "None", nullptr, nullptr, nullptr);
    EXPECT_EQ(m_Heard.Names, std::vector<std::string>{"banner shown"}) << "raised before the request returns";
    const auto banner = Net().Banner(k_BannerUnit);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->View.Position, th::eMaxBannerPosition::BottomCenter);
    EXPECT_EQ(banner->View.Background, th::Color::White());
    // The placement "None" is not passed on: the adapter's default takes its place.
    EXPECT_EQ(banner->View.Placement, "banner_android");
    EXPECT_TRUE(banner->Shown);
    m_Scene->Frame();
    EXPECT_TRUE(Net().Banner(k_BannerUnit)->Loaded);
    EXPECT_EQ(Net().ScreenState().Banners.size(), 1u) << "on screen";
}

TEST_F(MAXAdapterTest, ABannerShownAgainAfterAHideKeepsItsViewAndPlacement) {
    Ads().ShowBanner(nullptr, "None", nullptr, nullptr, nullptr);
    m_Scene->Frame();
    Ads().HideBanner();
    EXPECT_FALSE(Net().Banner(k_BannerUnit)->Shown);
    // Hiding keeps the view, so this request only makes it visible again and its new placement
    // "menu" is ignored.
    Ads().ShowBanner(nullptr, "menu", nullptr, nullptr, nullptr);
    EXPECT_TRUE(Net().Banner(k_BannerUnit)->Shown);
    EXPECT_EQ(Net().Banner(k_BannerUnit)->View.Placement, "banner_android");
    EXPECT_EQ(Net().Unit(k_BannerUnit).Loads, 1) << "no new banner view";
    EXPECT_EQ(m_Heard.Names, (std::vector<std::string>{"banner shown", "banner hidden", "banner shown"}));
    Ads().DestroyBanner();
    // Destroying removes the view itself, so the next show has to build one and takes the
    // placement of that request.
    EXPECT_FALSE(Net().Banner(k_BannerUnit));
    EXPECT_EQ(m_Heard.Count("banner destroyed"), 1u);
    EXPECT_EQ(m_Heard.Names.back(), "banner hidden") << "Hidden right after Destroyed";
    Ads().ShowBanner(nullptr, "menu", nullptr, nullptr, nullptr);
    EXPECT_EQ(Net().Banner(k_BannerUnit)->View.Placement, "menu") << "a new view after the destroy";
}

TEST_F(MAXAdapterTest, AnInterstitialRequestWithNothingReadyAsksForOneLoadAndRaisesNothing) {
    auto holder = std::make_shared<InterstitialEvents>();
    // Goes past the ads manager to test the adapter's own handling. Interstitials are not loaded
    // at initialisation, so the one load counted below comes from this request.
    m_Scene->Max->ShowInterstitial(holder);
    EXPECT_EQ(Net().Unit(k_InterstitialUnit).Loads, 1);
    EXPECT_TRUE(m_Heard.Names.empty());
    EXPECT_FALSE(Net().ScreenState().HasFullscreen);
}

TEST_F(MAXAdapterTest, AnInterstitialOpensAtOnceIsShownWithTheSoundMutedAndClosesWithTheNextLoadAsked) {
    LoadInterstitial();
    // Both variables start at values the checks reject, so a callback that never ran would fail
    // the test instead of passing unnoticed.
    int loadsAtClose = -1;
    bool mutedAtShown = true;
    Ads().ShowInterstitial([&](const std::string&) { mutedAtShown = m_Music->IsMuted(); }, "None", nullptr,
                           [&](const std::string&) { loadsAtClose = Net().Unit(k_InterstitialUnit).Loads; },
                           nullptr);
    // Open is raised inside the request; Shown needs the network's report and so waits for the
    // next frame.
    EXPECT_EQ(m_Heard.Names, std::vector<std::string>{"interstitial open"});
    EXPECT_EQ(m_Heard.Placements.back(), "None");
    m_Scene->Frame();
    EXPECT_EQ(m_Heard.Names, (std::vector<std::string>{"interstitial open", "interstitial shown"}));
    EXPECT_FALSE(mutedAtShown) << "the sound is muted after Shown";
    EXPECT_TRUE(m_Music->IsMuted());
    EXPECT_EQ(m_Scene->Storage->TotalInterstitialsWatched(), 1);
    EXPECT_TRUE(Net().ScreenState().HasFullscreen);

    Net().CloseFullscreenAd();
    m_Scene->Frame();
    EXPECT_EQ(m_Heard.Names.back(), "interstitial close");
    // LoadInterstitial made the first request and the dismissal made the second. Reading the count
    // inside the callback is what proves the order.
    EXPECT_EQ(loadsAtClose, 2) << "the next load was asked for before Close";
    EXPECT_FALSE(m_Music->IsMuted());
    EXPECT_TRUE(m_Heard.AllOn(m_Scene->MainThread));
}

TEST_F(MAXAdapterTest, AnInterstitialPlacementIsHandedToTheNetwork) {
    LoadInterstitial();
    Ads().ShowInterstitial(nullptr, "level_end", nullptr, nullptr, nullptr);
    // The ad and its placement reach the screen only once the network has run a frame.
    m_Scene->Frame();
    EXPECT_EQ(Net().ScreenState().Ad.Placement, "level_end");
}

TEST_F(MAXAdapterTest, ADisplayFailureReachesTheHolderOnTheMainThreadThenLoadsAgain) {
    th::AdNetworkSettings failing = th::test::QuickNetwork();
    // Only the display fails; loading still works, so the ad becomes ready and the failure comes
    // after the request.
    failing.DisplayFail = 1;
    Start(failing);
    LoadInterstitial();
    Ads().ShowInterstitial(nullptr, "None", nullptr, nullptr, nullptr);
    m_Scene->Frame();
    // Open still comes first because it is raised before the network has tried to display
    // anything.
    ASSERT_EQ(m_Heard.Names, (std::vector<std::string>{"interstitial open", "interstitial failed"}));
    EXPECT_EQ(m_Heard.ErrorCodes, std::vector<int>{SimulatedMaxNetwork::k_DisplayFailed});
    EXPECT_EQ(Net().Unit(k_InterstitialUnit).Loads, 2);
    // Only ads really shown count as watched, so a failed display leaves the total at 0.
    EXPECT_EQ(m_Scene->Storage->TotalInterstitialsWatched(), 0);
    EXPECT_TRUE(m_Heard.AllOn(m_Scene->MainThread));
}

TEST_F(MAXAdapterTest, ARewardReportedAfterTheDismissalButBeforeTheDelayedCloseStillCounts) {
    m_Scene->Frame();
    ASSERT_TRUE(Ads().IsRewardVideoLoaded());
    std::vector<bool> closes;
    Ads().ShowRewardVideo(
        nullptr, "None", nullptr, [&](const std::string&, bool ok) { closes.push_back(ok); }, nullptr);
    m_Scene->Frame();
    EXPECT_TRUE(m_Music->IsMuted()) << "muted before Open";
    EXPECT_EQ(m_Heard.Names, std::vector<std::string>{"reward open"});
    // The network reports the dismissal first and the reward just after.
    Net().OnRewardedAdHiddenEvent.Raise(k_RewardedUnit);
    // Both notifications are raised by hand because the order matters: if the close were sent on
    // the dismissal alone, this reward would come too late to count.
    Net().OnRewardedAdReceivedRewardEvent.Raise(k_RewardedUnit, th::MaxReward{});
    m_Scene->Frame(0.02f);
    EXPECT_EQ(m_Heard.Names.back(), "reward success");
    EXPECT_TRUE(closes.empty()) << "Close waits 0.05 s of real time";
    // Stopping the game clock proves that the wait uses real time: a wait on scaled time would
    // never end here.
    m_Scene->E.GetTime().TimeScale = 0; // real time, whatever the game clock does
    m_Scene->Frame(0.02f);
    m_Scene->Frame(0.02f);
    EXPECT_TRUE(closes.empty()) << "0.04 s after the dismissal was handed over";
    // The wait starts in the frame that handed over the dismissal, so that frame's own time does
    // not count. Two frames of 0.02 s give 0.04 s and this third makes 0.06 s, past the 0.05 s.
    m_Scene->Frame(0.02f);
    EXPECT_EQ(closes, std::vector<bool>{true});
    // If the flag stayed set, the next ad could be skipped and still close as rewarded.
    EXPECT_FALSE(m_Scene->Max->MAXRewardVideo->IsRVSuccess()) << "cleared for the next showing";
    EXPECT_FALSE(m_Music->IsMuted());
    EXPECT_EQ(m_Scene->Storage->TotalVideosWatched(), 1);
}

TEST_F(MAXAdapterTest, ARewardedAdClosedBeforeItPaysOutReportsFalseAndLoadsTheNextOne) {
    m_Scene->Frame();
    std::vector<bool> closes;
    Ads().ShowRewardVideo(
        nullptr, "None", nullptr, [&](const std::string&, bool ok) { closes.push_back(ok); }, nullptr);
    m_Scene->Frame();
    Net().CloseFullscreenAd(); // skipped before the 0.5 s it takes to pay out
    // Long enough for the network's report and the delayed close that follows it.
    m_Scene->RunFor(0.2f);
    EXPECT_EQ(closes, std::vector<bool>{false});
    EXPECT_EQ(m_Heard.Count("reward success"), 0u);
    // One load from initialisation and one asked for after the close, although nothing was paid
    // out.
    EXPECT_EQ(Net().Unit(k_RewardedUnit).Loads, 2);
    EXPECT_EQ(m_Scene->Storage->TotalVideosWatched(), 0);
}

TEST_F(MAXAdapterTest, ARewardedRequestWithNothingReadyIsIgnored) {
    auto holder = std::make_shared<RewardVideoEvents>();
    m_Scene->Max->ShowRewardVideo(holder); // the first load has not been reported yet
    EXPECT_EQ(m_Scene->Max->MAXRewardVideo->CurrentHolder(), nullptr) << "the holder is not taken";
    // The load is reported in this frame, and still nothing opens: an early request is dropped,
    // not kept until an ad is ready.
    m_Scene->Frame();
    EXPECT_TRUE(m_Heard.Names.empty());
    EXPECT_FALSE(Net().ScreenState().HasFullscreen);
}

TEST_F(MAXAdapterTest, TheSimulatedRewardedFailureReportsCode100ThenACloseWithoutReward) {
    m_Scene->Max->RewardVideo()->SimulateFailedRewardVideoLoad();
    // Covers the delay before the close, which follows the failure even though no ad was on
    // screen.
    m_Scene->RunFor(0.1f);
    EXPECT_EQ(m_Heard.Names, (std::vector<std::string>{"reward failed", "reward close false"}))
        << "a fresh holder carries the global listeners";
    EXPECT_EQ(m_Heard.ErrorCodes, std::vector<int>{100});
}

TEST_F(MAXAdapterTest, TheSimulatedSuccessesReachTheGlobalListenersAndCount) {
    m_Scene->Max->Interstitial()->SimulateShownSuccessAndClose();
    m_Scene->Max->RewardVideo()->SimulateShownSuccessAndClose();
    m_Scene->Max->Banner()->SimulateFailedBannerLoad();
    m_Scene->Max->Interstitial()->SimulateFailedInterstitialLoad();
    m_Scene->RunFor(0.1f);
    // The banner failure is heard first although it was asked for third, because the full-screen
    // reports wait for the main thread. The simulated interstitial failure raises nothing, so only
    // one code is recorded.
    EXPECT_EQ(m_Heard.Names,
              (std::vector<std::string>{"banner failed", "interstitial shown", "interstitial close",
                                        "reward success", "reward close true"}));
    EXPECT_EQ(m_Heard.ErrorCodes, std::vector<int>{100});
    EXPECT_EQ(m_Scene->Storage->TotalInterstitialsWatched(), 1);
    EXPECT_EQ(m_Scene->Storage->TotalVideosWatched(), 1);
}

TEST_F(MAXAdapterTest, ABannerThatFailsToLoadReportsTheNetworksCodeWithTheAdUnit) {
    th::AdNetworkSettings empty = th::test::QuickNetwork();
    // With a fill of 0 no load finds an ad.
    empty.Fill = 0;
    Start(empty);
    std::vector<std::string> failures;
    Ads().ShowBanner(
        nullptr, "None", nullptr,
        [&](const std::string& p, const IAdNetworkError& e) { failures.push_back(p + " " + e.ToString()); },
        nullptr);
    m_Scene->Frame();
    // The callback gets the placement the caller passed, "None", not the default used for the
    // view. The error text joins the network's code and the ad unit, unlike the fixed 100 of the
    // simulated failures.
    EXPECT_EQ(failures, std::vector<std::string>{"None 204 : test-banner-unit"});
    EXPECT_TRUE(Net().ScreenState().Banners.empty()) << "nothing to show";
}

TEST_F(MAXAdapterTest, TheDebugPanelOpensTheNetworksMediationDebugger) {
    Ads().ShowMediationDebugPanel();
    // Checked without running a frame: the debugger opens within the call.
    EXPECT_TRUE(Net().ScreenState().Debugger);
}

} // namespace
