// The simulated MAX network on the fake clock: latency, fill and failure rates from a seed, the
// full-screen ads' close and reward rules, auto-close, banner refreshes, the test-ad views and
// delivery on the network's own thread.
#include "platform/sdk/ads/SimulatedMaxNetwork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/sdk/ads/BannerSize.h"
#include "platform/sdk/ads/TestAdViews.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/FrameRunner.h"
#include "tests/support/LogCapture.h"

namespace {

using th::AdNetworkSettings;
using th::SimulatedMaxNetwork;

constexpr char k_Unit[] = "unit";

// The base most tests start from: with no latency and delivery on the main thread, a single engine
// step brings the reports of the calls before it. Banner refreshes are off so that no load happens
// that a test did not ask for. Tests then override just the settings they are about.
AdNetworkSettings Quick(float i_Latency = 0) {
    AdNetworkSettings s;
    s.Latency = i_Latency;
    s.Thread = th::eAdNetworkThread::Main;
    s.BannerRefresh = 0;
    return s;
}

/// What a network reported, in order: "loaded unit", "load failed unit 204", ...
struct Reports {
    std::vector<std::string> Lines;
    // The handlers keep a pointer to this object and are not removed here, so it must stay where
    // it was built and the engine must not be stepped once it is gone. They also append to Lines
    // without a lock, which holds only while the network delivers on the main thread, as Quick
    // sets it.
    explicit Reports(SimulatedMaxNetwork& n) {
        n.OnSdkInitializedEvent.AddLambda(
            [this](const th::MaxSdkConfiguration&) { Lines.push_back("started"); });
        n.OnInterstitialLoadedEvent.AddLambda(
            [this](const std::string& u) { Lines.push_back("loaded " + u); });
        n.OnInterstitialLoadFailedEvent.AddLambda([this](const std::string& u, int c) {
            Lines.push_back("load failed " + u + " " + std::to_string(c));
        });
        n.OnInterstitialDisplayedEvent.AddLambda(
            [this](const std::string& u) { Lines.push_back("displayed " + u); });
        n.OnInterstitialAdFailedToDisplayEvent.AddLambda([this](const std::string& u, int c) {
            Lines.push_back("display failed " + u + " " + std::to_string(c));
        });
        n.OnInterstitialHiddenEvent.AddLambda(
            [this](const std::string& u) { Lines.push_back("hidden " + u); });
        n.OnRewardedAdLoadedEvent.AddLambda(
            [this](const std::string& u) { Lines.push_back("rv loaded " + u); });
        n.OnRewardedAdLoadFailedEvent.AddLambda([this](const std::string& u, int c) {
            Lines.push_back("rv load failed " + u + " " + std::to_string(c));
        });
        n.OnRewardedAdDisplayedEvent.AddLambda(
            [this](const std::string& u) { Lines.push_back("rv displayed " + u); });
        n.OnRewardedAdReceivedRewardEvent.AddLambda([this](const std::string& u, const th::MaxReward& r) {
            Lines.push_back("rv reward " + u + " " + r.Label);
        });
        n.OnRewardedAdClickedEvent.AddLambda(
            [this](const std::string& u) { Lines.push_back("rv clicked " + u); });
        n.OnRewardedAdHiddenEvent.AddLambda(
            [this](const std::string& u) { Lines.push_back("rv hidden " + u); });
        n.OnBannerAdLoadFailedEvent.AddLambda([this](const std::string& u, int c) {
            Lines.push_back("banner failed " + u + " " + std::to_string(c));
        });
    }
    // The empty check comes first because back() on an empty vector is undefined.
    std::string Last() const { return Lines.empty() ? "" : Lines.back(); }
};

struct NetworkTest : ::testing::Test {
    th::Engine E;
    // Cuts the time into frames, 0.1 s unless told otherwise, so that timers pass in small steps
    // as in a running game and not in one jump.
    void Run(float i_Seconds, float i_Frame = 0.1f) { th::test::RunFor(E, i_Seconds, i_Frame); }
};

TEST_F(NetworkTest, ReportsComeOnceTheirLatencyHasPassedOnTheEnginesRealClock) {
    auto& net = SimulatedMaxNetwork::Install(E, Quick(1));
    Reports r(net);
    E.GetTime().TimeScale = 0; // real time counts, not game time
    net.InitializeSdk();
    net.LoadInterstitial(k_Unit);
    // 0.9 s is short of the 1 s latency, and the 0.2 s that follow bring the total to 1.1 s. Both
    // calls were made at the same time, so their reports come in the order of the calls.
    Run(0.9f);
    EXPECT_TRUE(r.Lines.empty());
    EXPECT_FALSE(net.IsInitialized());
    Run(0.2f);
    EXPECT_EQ(r.Lines, (std::vector<std::string>{"started", "loaded unit"}));
    EXPECT_TRUE(net.IsInitialized());
    EXPECT_TRUE(net.IsInterstitialReady(k_Unit));
    EXPECT_FALSE(net.IsRewardedAdReady(k_Unit)) << "ready as an interstitial only";
}

TEST_F(NetworkTest, FillAndLoadFailuresFollowTheSeedAndRepeat) {
    // Each run builds its own engine and network, so the seed is the only thing that can differ
    // between two results.
    auto outcomes = [](std::uint32_t i_Seed) {
        th::Engine e;
        AdNetworkSettings s = Quick();
        s.Fill = 0.5f;
        s.LoadFail = 0.2f;
        s.Seed = i_Seed;
        auto& net = SimulatedMaxNetwork::Install(e, s);
        Reports r(net);
        for (int i = 0; i < 40; ++i) {
            // Each load needs its own unit name, because a second load of a unit that is still
            // loading does nothing.
            net.LoadRewardedAd("rv" + std::to_string(i));
            net.LoadInterstitial("i" + std::to_string(i));
        }
        // With zero latency this one step delivers the outcomes of all 80 loads.
        e.Step(0.1f);
        return r.Lines;
    };
    const auto a = outcomes(7);
    EXPECT_EQ(a, outcomes(7));
    EXPECT_NE(a, outcomes(8));
    // 204 is the code for no fill and -1000 the one for a load failure. Whichever rate is applied
    // first, 80 loads give on average at least 32 of the former and 8 of the latter, so the bounds
    // of 5 and 2 leave plenty of room for another seed.
    int noFill = 0, errors = 0;
    for (const auto& l : a) {
        noFill += l.ends_with(" 204");
        errors += l.ends_with(" -1000");
    }
    EXPECT_GT(noFill, 5);
    EXPECT_GT(errors, 2);
}

TEST_F(NetworkTest, NoFillFailsEveryLoadWithCode204) {
    AdNetworkSettings s = Quick();
    s.Fill = 0;
    auto& net = SimulatedMaxNetwork::Install(E, s);
    Reports r(net);
    net.LoadInterstitial(k_Unit);
    net.LoadInterstitial(k_Unit); // a load while one runs is a no-op
    E.Step(0.1f);
    EXPECT_EQ(r.Lines, std::vector<std::string>{"load failed unit 204"});
    // The count stays at 1 after two calls, so the second call did not even start a load.
    EXPECT_EQ(net.Unit(k_Unit).Loads, 1);
    EXPECT_EQ(net.Unit(k_Unit).State, th::eAdUnitState::Failed);
    // A show that cannot work is still answered with a report, so a game waiting for one is not
    // left hanging.
    net.ShowInterstitial(k_Unit, "p");
    E.Step(0.1f);
    EXPECT_EQ(r.Last(), "display failed unit -24") << "showing what is not ready";
}

TEST_F(NetworkTest, AnInterstitialClosesOnlyOnceItsCloseButtonShows) {
    AdNetworkSettings s = Quick();
    s.CloseAfter = 3;
    auto& net = SimulatedMaxNetwork::Install(E, s);
    Reports r(net);
    net.LoadInterstitial(k_Unit);
    E.Step(0.1f);
    net.ShowInterstitial(k_Unit, "level_end");
    // The second show is refused with -23 because the first already holds the screen, although its
    // ad has not been displayed yet.
    net.ShowInterstitial(k_Unit, "again");
    EXPECT_TRUE(net.IsFullscreenAdBusy());
    EXPECT_FALSE(net.ScreenState().HasFullscreen) << "not displayed before the network reports it";
    E.Step(0.1f);
    EXPECT_EQ(r.Lines,
              (std::vector<std::string>{"loaded unit", "displayed unit", "display failed unit -23"}));
    EXPECT_FALSE(net.IsInterstitialReady(k_Unit)) << "the show used the ad up";
    // The ad went up in the step above, so this close comes about 2.5 s into an ad that needs 3 s.
    // The request must be dropped, not kept for later.
    Run(2.5f);
    net.CloseFullscreenAd();
    E.Step(0.1f);
    EXPECT_TRUE(net.ScreenState().HasFullscreen);
    EXPECT_FALSE(net.ScreenState().Ad.CanClose);
    // Now 2.5 + 0.1 + 0.5 = 3.1 s have passed since the display, just beyond CloseAfter.
    Run(0.5f);
    EXPECT_TRUE(net.ScreenState().Ad.CanClose);
    net.CloseFullscreenAd();
    // The screen state changes inside the call, while the hidden report takes another step. Code
    // that resumes the game on the report therefore runs after the ad has already gone.
    EXPECT_FALSE(net.ScreenState().HasFullscreen) << "gone from the screen at once";
    E.Step(0.1f);
    EXPECT_EQ(r.Last(), "hidden unit");
    EXPECT_EQ(net.Unit(k_Unit).Shows, 1);
}

TEST_F(NetworkTest, ARewardedAdPaysOutOnlyWhenWatchedToTheEnd) {
    AdNetworkSettings s = Quick();
    s.RewardAfter = 2;
    auto& net = SimulatedMaxNetwork::Install(E, s);
    Reports r(net);
    net.LoadRewardedAd(k_Unit);
    E.Step(0.1f);
    net.ShowRewardedAd(k_Unit, "revive");
    E.Step(0.1f);
    net.ClickFullscreenAd();
    // About 1 s of the 2 s needed for the reward, so the close below is a skip.
    Run(1);
    net.CloseFullscreenAd(); // skipped
    // Runs well past the 2 s mark to show that no reward arrives after the ad was closed.
    Run(3);
    EXPECT_EQ(r.Lines, (std::vector<std::string>{"rv loaded unit", "rv displayed unit", "rv clicked unit",
                                                 "rv hidden unit"}));

    r.Lines.clear();
    // The skipped show used up its ad, so the unit has to be loaded again.
    net.LoadRewardedAd(k_Unit);
    E.Step(0.1f);
    net.ShowRewardedAd(k_Unit, "revive");
    // The first frame displays the ad, which leaves about 2.4 s of watching, enough for the 2 s
    // reward.
    Run(2.5f);
    EXPECT_TRUE(net.ScreenState().Ad.Rewarded);
    net.CloseFullscreenAd();
    E.Step(0.1f);
    // The reward has to be reported before the hidden event, so that a game which settles the
    // result on hidden already knows about it.
    EXPECT_EQ(r.Lines, (std::vector<std::string>{"rv loaded unit", "rv displayed unit",
                                                 "rv reward unit coins", "rv hidden unit"}));
}

TEST_F(NetworkTest, AutoCloseEndsEachAdAsSoonAsItAllows) {
    AdNetworkSettings s = Quick();
    s.AutoClose = 1;
    s.CloseAfter = 3;
    s.RewardAfter = 0.5f;
    auto& net = SimulatedMaxNetwork::Install(E, s);
    Reports r(net);
    // Both ads are loaded up front, but the second is shown only after the first has closed, since
    // a show during another full-screen ad is refused.
    net.LoadInterstitial(k_Unit);
    net.LoadRewardedAd("rv");
    E.Step(0.1f);
    net.ShowInterstitial(k_Unit, "p");
    // AutoClose is 1 s, but the close button appears only after 3 s and the later of the two
    // decides. At 2.8 s the ad must still be up, and 0.5 s later it must be gone.
    Run(2.8f);
    EXPECT_TRUE(net.ScreenState().HasFullscreen) << "waits for the close button";
    Run(0.5f);
    EXPECT_FALSE(net.ScreenState().HasFullscreen);
    net.ShowRewardedAd("rv", "p");
    // The rewarded ad is gone within 1.25 s, so the 3 s of CloseAfter do not hold it back.
    Run(1.25f);
    EXPECT_EQ(r.Last(), "rv hidden rv") << "closed after 1 s, paid out at 0.5 s";
    EXPECT_EQ(r.Lines[r.Lines.size() - 2], "rv reward rv coins");
}

TEST_F(NetworkTest, DisplayFailuresUseTheAdUp) {
    AdNetworkSettings s = Quick();
    // A rate of 1 makes every show fail, whatever the seed.
    s.DisplayFail = 1;
    auto& net = SimulatedMaxNetwork::Install(E, s);
    Reports r(net);
    net.LoadInterstitial(k_Unit);
    E.Step(0.1f);
    net.ShowInterstitial(k_Unit, "p");
    E.Step(0.1f);
    EXPECT_EQ(r.Last(), "display failed unit -4205");
    // The ad is spent although nobody saw it, so the unit needs a new load. The screen is free
    // again, so a failed show does not block the next one.
    EXPECT_FALSE(net.IsInterstitialReady(k_Unit));
    EXPECT_FALSE(net.IsFullscreenAdBusy());
}

TEST_F(NetworkTest, ABannerLoadsWhenMadeAndRefreshesAFailedRefreshKeepsTheAdUp) {
    AdNetworkSettings s = Quick(0.5f);
    s.BannerRefresh = 10;
    s.Fill = 0.5f;
    s.Seed = 3;
    auto& net = SimulatedMaxNetwork::Install(E, s);
    Reports r(net);
    net.CreateBanner(k_Unit, th::eMaxBannerPosition::BottomCenter);
    net.ShowBanner(k_Unit);
    // Covers the 0.5 s latency, so the outcome of the first load is known before the sampling
    // starts.
    Run(0.6f);
    std::vector<int> creatives;
    int failures = 0;
    for (int i = 0; i < 12; ++i) {
        const auto b = net.Banner(k_Unit);
        // Takes one sample per refresh period and adds an entry whenever an ad is up, even if the
        // creative is the same as before. The size therefore counts the samples with an ad, not
        // the different creatives.
        if (b->Loaded) creatives.push_back(b->View.Creative);
        Run(10);
    }
    for (const auto& l : r.Lines) failures += l == "banner failed unit 204";
    EXPECT_GT(failures, 0);
    // With a fill of 0.5, about half the loads fail. More than 8 of 12 samples can show an ad
    // because a failed refresh leaves the previous one in place.
    EXPECT_GT(creatives.size(), 8u) << "the ad stays up through failed refreshes";
    net.DestroyBanner(k_Unit);
    const std::size_t lines = r.Lines.size();
    // 25 s is more than two refresh periods, so a refresh that was still scheduled would show up
    // as a new line.
    Run(25);
    EXPECT_EQ(r.Lines.size(), lines) << "a destroyed banner stops loading";
    EXPECT_FALSE(net.Banner(k_Unit));
}

TEST_F(NetworkTest, TheTestAdsAreDrawnOnTopAndTheirButtonsActAsTheViewer) {
    E.AddSystem<th::UiSystem>(E);
    AdNetworkSettings s = Quick();
    // The close button is there at once, so the test can click it without waiting.
    s.CloseAfter = 0;
    auto& net = SimulatedMaxNetwork::Install(E, s);
    Reports r(net);
    E.Step(0.1f);
    EXPECT_EQ(E.FindObject("[Ad network] test ads"), nullptr) << "made only when something shows";
    net.LoadInterstitial(k_Unit);
    E.Step(0.1f);
    net.ShowInterstitial(k_Unit, "level_end");
    E.Step(0.1f);
    th::GameObject* root = E.FindObject("[Ad network] test ads");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(E.IsPersistent(root));
    th::GameObject* full = root->FindChild("Fullscreen");
    ASSERT_TRUE(full && full->ActiveSelf());
    EXPECT_EQ(full->FindChild("Info")->FindChild("Text")->GetComponent<th::Text>()->GetText(),
              "placement level_end\nad unit unit");
    // The button is clicked in place of calling CloseFullscreenAd, which checks that the drawn
    // view is wired to the network.
    th::Button* close = full->FindChild("Close")->GetComponent<th::Button>();
    close->Click();
    E.Step(0.1f);
    E.Step(0.1f);
    EXPECT_EQ(r.Last(), "hidden unit");
    // The same object is still read after the ad closed: the views switch it off and do not
    // destroy it.
    EXPECT_FALSE(full->ActiveSelf());

    net.SetSdkKey("abcdef0123456789secret");
    net.ShowMediationDebugger();
    E.Step(0.1f);
    const std::string listing = root->FindChild("MediationDebugger")
                                    ->FindChild("Body")
                                    ->FindChild("Text")
                                    ->GetComponent<th::Text>()
                                    ->GetText();
    EXPECT_NE(listing.find("Interstitial"), std::string::npos) << listing;
    EXPECT_NE(listing.find("unit"), std::string::npos);
    // Of the key, only the first four and the last four characters may appear. The check for the
    // digits makes sure the middle is not printed anywhere else in the listing.
    EXPECT_NE(listing.find("abcd...cret"), std::string::npos) << "the key is shown masked";
    EXPECT_EQ(listing.find("0123456789"), std::string::npos);
    root->FindChild("MediationDebugger")->FindChild("Close")->GetComponent<th::Button>()->Click();
    E.Step(0.1f);
    EXPECT_FALSE(root->FindChild("MediationDebugger")->ActiveSelf());
}

TEST_F(NetworkTest, OnItsOwnThreadItDeliversThereAndGoesOnPastAHandlerThatThrows) {
    AdNetworkSettings s = Quick(0.2f);
    s.Thread = th::eAdNetworkThread::Network;
    auto& net = SimulatedMaxNetwork::Install(E, s);
    th::test::LogCapture log;
    // The network's thread writes this and the test's thread reads it, hence the atomic. The plain
    // thread id below is read only after WaitUntilDelivered has returned.
    std::atomic<int> loaded{0};
    std::thread::id where;
    // Added first, so that its exception comes before the counting handler has had its turn.
    net.OnInterstitialLoadedEvent.AddLambda(
        [&](const std::string&) { throw std::runtime_error("handler failed"); });
    net.OnInterstitialLoadedEvent.AddLambda([&](const std::string&) {
        where = std::this_thread::get_id();
        ++loaded;
    });
    net.LoadInterstitial(k_Unit);
    E.Step(0.1f);
    // The step only moves the clock; the reports are delivered on another thread. Without this
    // wait, a count of 0 could just mean that the thread has not got there yet.
    ASSERT_TRUE(net.WaitUntilDelivered());
    EXPECT_EQ(loaded, 0) << "not due yet";
    // This brings the clock to the 0.2 s latency, so the load is now due.
    E.Step(0.1f);
    ASSERT_TRUE(net.WaitUntilDelivered());
    EXPECT_EQ(loaded, 1) << "the next handler still hears the report";
    EXPECT_NE(where, std::this_thread::get_id());
    EXPECT_TRUE(log.HasReport(th::eLogLevel::Error, {"handler failed"}));
    net.LoadInterstitial("other");
    E.Step(0.3f);
    // Also needed before the test ends: the handlers refer to local variables, which must not go
    // away while a delivery is still running.
    ASSERT_TRUE(net.WaitUntilDelivered());
    EXPECT_EQ(loaded, 2) << "the thread goes on";
}

TEST(BannerSize, FollowsTheScreensHeightInDensityIndependentPixels) {
    struct Case {
        int Height;
        float Dpi;
        int Pixels;
    };
    // The height becomes units by height * 160 / dpi, and the rows give 32 units up to 400, 50 up
    // to 720 and 90 above. The result is scaled back by dpi / 160: 1920 px at 480 is 640 units, so
    // 50 units or 150 px. 2400 px at 420 is about 914 units, so 90 units or 236.25 px, rounded to
    // 236.
    for (const Case& c : {Case{1920, 480, 150}, Case{1280, 160, 90}, Case{720, 160, 50}, Case{400, 160, 32},
                          Case{2160, 480, 150}, Case{1200, 480, 96}, Case{2400, 420, 236}, Case{960, 240, 75},
                          Case{800, 200, 62}, Case{1000, 200, 112}}) { // 62.5 and 112.5: halves go to even
        EXPECT_EQ(th::BannerSize::HeightPixels(c.Height, c.Dpi), c.Pixels) << c.Height << " px at " << c.Dpi;
    }
    // A density that is not a number counts as 160 too, so 1000 px are 1000 units and get the 90
    // unit banner.
    EXPECT_EQ(th::BannerSize::HeightUnits(1000, std::numeric_limits<float>::quiet_NaN()), 90);
    EXPECT_EQ(th::BannerSize::HeightPixels(1000, std::numeric_limits<float>::quiet_NaN()), 90);
    // An unknown density (zero or negative) counts as 160: the 90 unit banner at one pixel each.
    EXPECT_EQ(th::BannerSize::HeightPixels(1000, 0), 90);
    EXPECT_EQ(th::BannerSize::HeightPixels(1000, -160), 90);
}

// The drawn banner is exactly as tall as the strip the game makes room for, also where the views
// keep a larger scale than the density's so that they stay legible.
TEST(TestAdViews, DrawTheBannerAtTheHeightTheGameMakesRoomFor) {
    // The low densities are where the scales part: at 40, 90 units come to 22.5 px, rounded to 22.
    // The last three count as 160 and give 90 px.
    for (const float dpi : {480.f, 160.f, 40.f, 1.f, 0.f, -160.f, std::numeric_limits<float>::quiet_NaN()}) {
        th::Engine E;
        E.AddSystem<th::UiSystem>(E);
        th::Screen& screen = E.AddSystem<th::Screen>();
        screen.Width = 1080;
        screen.Height = 1920;
        screen.Dpi = dpi;
        // Built directly and not installed in the engine, as the test drives the views itself. The
        // views take both the engine and the network, so they are declared last and destroyed
        // first.
        SimulatedMaxNetwork net(E, Quick());
        th::TestAdViews views(E, net);
        th::AdScreenState state;
        // A default banner entry is enough to have one drawn, so no load has to run.
        state.Banners.push_back({});
        views.Sync(state);
        // A failed ASSERT leaves the test function, so the remaining densities are then not tried.
        ASSERT_NE(views.BannerRect(), nullptr);
        EXPECT_FLOAT_EQ(views.BannerRect()->ScreenRect().Height,
                        static_cast<float>(th::BannerSize::HeightPixels(1920, dpi)))
            << dpi;
    }
}

} // namespace
