// The game with its simulated ad network, run in this process as the program runs it: the banner
// comes up after the start-up time-out, the debug entry points show ads through the network's own
// thread until the stored counters rise, and with no fill nothing shows and the game plays on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "kit/ads/AdsManager.h"
#include "kit/core/MainThreadDispatcher.h"
#include "kit/storage/StorageManagerBase.h"
#include "platform/sdk/ads/SimulatedMaxNetwork.h"
#include "tests/support/TempDir.h"

namespace {

// Builds the options through the real argument parser, whose result must be false for accepted
// arguments. The data folder lies in the test's own temporary directory, so stored counters do not
// carry over between tests. The directory is declared before the game in each test and so outlives
// it.
AppOptions Headless(const th::test::TempDir& i_Dir, const std::string& i_Ads) {
    AppOptions o;
    EXPECT_FALSE(ParseAppOptions({"--headless", "--data-dir", (i_Dir / "data").string(), "--ads", i_Ads}, o));
    return o;
}

th::SimulatedMaxNetwork& Network(GameSession& i_Game) {
    // The cast to a reference throws if another network is installed, which fails the test at
    // once.
    return dynamic_cast<th::SimulatedMaxNetwork&>(th::IMaxSdk::Of(i_Game.Engine()));
}

/// Runs frames until the condition holds; the frame count it took, or -1 after i_Max frames.
int FramesUntil(GameSession& i_Game, const std::function<bool()>& i_Done, int i_Max) {
    // The condition is tested before each frame, so 0 means that it held from the start. Callers
    // that assert a result above 0 therefore reject both a time-out and a condition that was true
    // before any frame ran.
    for (int f = 0; f < i_Max; ++f) {
        if (i_Done()) return f;
        if (!i_Game.Frame()) return -1;
    }
    // Looks once more, as the last frame of the loop has not been checked yet.
    return i_Done() ? i_Max : -1;
}

TEST(AdsRun, TheBannerComesUpAfterTheStartUpTimeOut) {
    th::test::TempDir dir;
    GameSession game(Headless(dir, "fill=1,latency=0.2,autoclose=1"));
    th::SimulatedMaxNetwork& net = Network(game);
    const int frames = FramesUntil(
        game, [&] { return net.ScreenState().Banners.size() == 1; }, 900);
    ASSERT_GT(frames, 0) << "no banner in 900 frames";
    // The scene carries one dispatcher, on the ads manager's object, and it is the one registered.
    const auto dispatchers = game.Engine().FindObjectsOfType<VelmoraSDKSlim::MainThreadDispatcher>(true);
    // An ASSERT, because front() below needs a list that is not empty.
    ASSERT_EQ(dispatchers.size(), 1u);
    EXPECT_EQ(&VelmoraSDKSlim::MainThreadDispatcher::Instance(), dispatchers.front());
    EXPECT_EQ(dispatchers.front()->GetGameObject().GetComponent<VelmoraSDKSlim::AdsManager>(),
              VelmoraSDKSlim::AdsManager::Instance());
    game.Quit();
    // Copies the banner, so the checks below do not depend on how long the returned screen state
    // lives.
    const auto banner = net.ScreenState().Banners.front();
    EXPECT_EQ(banner.AdUnitId, "th-test-banner-ios") << "a desktop takes the iOS ids";
    EXPECT_EQ(banner.Placement, "banner_android");
}

TEST(AdsRun, TheDebugEntryPointsShowAdsThroughTheNetworkThreadUntilTheCountersRise) {
    th::test::TempDir dir;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the game is created.
    std::ofstream(dir / "rc.json") << R"({"InterstitialMinLevel": 0, "InterstitialLevelCompleteCounter": 1})";
    AppOptions o = Headless(dir, "fill=1,latency=0.2,autoclose=1,thread=network");
    o.RemoteConfig = (dir / "rc.json").string();
    GameSession game(o);
    auto* ads = static_cast<VelmoraSDKSlim::AdsManager*>(nullptr);
    // Waits for both kinds of ad, and leaves ads pointing at the manager for the calls below. On a
    // time-out the ASSERT ends the test before a null pointer could be used.
    ASSERT_GT(FramesUntil(
                  game,
                  [&] {
                      ads = VelmoraSDKSlim::AdsManager::IsInstanceNull()
                                ? nullptr
                                : VelmoraSDKSlim::AdsManager::Instance();
                      return ads && ads->IsInit && ads->IsInterstitialLoaded() && ads->IsRewardVideoLoaded();
                  },
                  900),
              0);
    th::SimulatedMaxNetwork& net = Network(game);
    VelmoraSDKSlim::StorageManagerBase& storage = VelmoraSDKSlim::RootStorage();
    // Starting values, so that the waits below look for a rise and not for a fixed count.
    const int interstitials = storage.TotalInterstitialsWatched();
    const int videos = storage.TotalVideosWatched();
    ads->ShowInterstitialNormal_Debug();
    ASSERT_GT(FramesUntil(
                  game, [&] { return storage.TotalInterstitialsWatched() > interstitials; }, 600),
              0);
    // The interstitial has to be gone and a reward video loaded before the second ad is asked for.
    ASSERT_GT(FramesUntil(
                  game, [&] { return !net.IsFullscreenAdBusy() && ads->IsRewardVideoLoaded(); }, 600),
              0);
    ads->ShowRewardVideo_Debug();
    ASSERT_GT(FramesUntil(
                  game, [&] { return storage.TotalVideosWatched() > videos; }, 900),
              0);
    game.Quit();
}

TEST(AdsRun, WithNoFillNothingShowsNothingIsCountedAndTheGamePlaysOn) {
    th::test::TempDir dir;
    GameSession game(Headless(dir, "fill=0,latency=0.2,autoclose=1"));
    th::SimulatedMaxNetwork& net = Network(game);
    for (int f = 0; f < 900; ++f) {
        ASSERT_TRUE(game.Frame());
        // Asks for both kinds at frames 0, 60, 120 and so on up to 840, once the manager exists.
        if (f % 60 == 0 && !VelmoraSDKSlim::AdsManager::IsInstanceNull()) {
            VelmoraSDKSlim::AdsManager::Instance()->ShowInterstitialNormal_Debug();
            VelmoraSDKSlim::AdsManager::Instance()->ShowRewardVideo_Debug();
        }
        // Checked after every frame, so an ad that came up and closed again between two requests
        // would be noticed.
        ASSERT_TRUE(net.ScreenState().Banners.empty() && !net.IsFullscreenAdBusy()) << "frame " << f;
    }
    // Shows that the manager did start, so the zero counts below come from ads not being shown and
    // not from an idle manager.
    EXPECT_TRUE(VelmoraSDKSlim::AdsManager::Instance()->IsInit);
    EXPECT_EQ(VelmoraSDKSlim::RootStorage().TotalInterstitialsWatched(), 0);
    EXPECT_EQ(VelmoraSDKSlim::RootStorage().TotalVideosWatched(), 0);
    game.Quit();
}

} // namespace
