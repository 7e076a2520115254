// The ads manager and the MAX adapter with the simulated network reporting on its own thread:
// several interstitials and rewarded videos shown and dismissed through the debug entry points,
// every event heard on the main thread, the watched-ad counters risen. Run under the thread
// sanitizer too.
#include "kit/ads/AdsManager.h"

#include <gtest/gtest.h>

#include "tests/kit/ads/AdsTestScene.h"

namespace {

using th::test::AdsTestOptions;
using th::test::AdsTestScene;
using th::test::HeardEvents;

// Short delays let several ads finish in little game time. i_Fill decides whether the network has
// ads: 1 gives one for each request, 0 gives none.
AdsTestOptions OnTheNetworkThread(float i_Fill) {
    AdsTestOptions o;
    o.Network = th::test::QuickNetwork(th::eAdNetworkThread::Network);
    o.Network.Latency = 0.05f;
    o.Network.Fill = i_Fill;
    o.Network.AutoClose = 0.2f;
    o.Network.CloseAfter = 0.2f;
    o.Network.RewardAfter = 0.3f;
    o.Network.BannerRefresh = 0.5f;
    o.WithPreview = true;
    // Three steps of 0.05 s make a countdown of about 0.15 s. Configure is the place for it, since
    // the preview exists by then and the creation hooks have yet to run.
    o.Configure = [](AdsTestScene& s) { s.Preview->DelayPerStep = 0.05f; };
    return o;
}

TEST(AdsNetworkThread, SeveralAdsAreShownAndDismissedAndEveryEventIsHeardOnTheMainThread) {
    // Declared before the scene and so destroyed after it, which keeps the listeners valid for
    // anything raised while the scene is torn down.
    HeardEvents heard;
    AdsTestScene scene(OnTheNetworkThread(1));
    scene.EnableAllAds();
    scene.Config().InterstitialLevelCompleteCounter.SetValue(1);
    ASSERT_TRUE(scene.RunUntil([&] {
        return scene.Ads->IsInit && scene.Network->ScreenState().Banners.size() == 1;
    })) << "the banner is up after the start and the banner delay";
    auto& storage = *scene.Storage;
    int rounds = 0;
    const bool done = scene.RunUntil(
        [&] {
            const bool counting = scene.Preview->Root->ActiveSelf();
            // Both checks are needed: during the countdown the network is not yet busy, and a
            // second request made then would advance the round without an ad of its own.
            if (!counting && !scene.Network->IsFullscreenAdBusy()) {
                // Even rounds ask for an interstitial and odd ones for a rewarded video. If the
                // one due is not loaded, the round stays as it is and the next frame tries again.
                if (rounds % 2 == 0 && scene.Ads->IsInterstitialLoaded()) {
                    scene.Ads->ShowInterstitialNormal_Debug();
                    ++rounds;
                } else if (rounds % 2 == 1 && scene.Ads->IsRewardVideoLoaded()) {
                    scene.Ads->ShowRewardVideo_Debug();
                    ++rounds;
                }
            }
            return storage.TotalInterstitialsWatched() >= 3 && storage.TotalVideosWatched() >= 3;
        },
        60);
    // The call that ends the loop may also have asked for one more ad. Half a second covers its
    // 0.15 s countdown and the 0.2 s set for closing, so the shown and close counts below can
    // match.
    scene.RunFor(0.5f); // the last closes
    ASSERT_TRUE(done) << "interstitials " << storage.TotalInterstitialsWatched() << ", videos "
                      << storage.TotalVideosWatched();
    EXPECT_EQ(heard.Count("interstitial shown"), heard.Count("interstitial close"));
    EXPECT_EQ(heard.Count("reward success"), heard.Count("reward close true"));
    EXPECT_EQ(heard.Count("interstitial failed") + heard.Count("reward failed"), 0u);
    EXPECT_TRUE(heard.AllOn(scene.MainThread));
}

TEST(AdsNetworkThread, WithNoFillNothingIsShownNothingIsCountedAndTheGamePlaysOn) {
    HeardEvents heard;
    AdsTestScene scene(OnTheNetworkThread(0));
    scene.EnableAllAds();
    scene.Config().InterstitialLevelCompleteCounter.SetValue(1);
    // 240 frames are four seconds, with a request for both formats every half second, eight times
    // in all. The first pair comes before any frame has run, so before initialisation.
    for (int i = 0; i < 240; ++i) {
        if (i % 30 == 0) {
            scene.Ads->ShowInterstitialNormal_Debug();
            scene.Ads->ShowRewardVideo_Debug();
        }
        scene.Frame();
        // Checked after each frame, because an ad that opened and closed again within the run
        // would leave no trace at the end.
        ASSERT_FALSE(scene.Network->ScreenState().HasFullscreen);
    }
    EXPECT_TRUE(scene.Ads->IsInit);
    EXPECT_TRUE(scene.Network->ScreenState().Banners.empty());
    EXPECT_EQ(scene.Storage->TotalInterstitialsWatched(), 0);
    EXPECT_EQ(scene.Storage->TotalVideosWatched(), 0);
    EXPECT_GE(heard.Count("banner failed"), 1u) << "each banner load reports no fill";
    EXPECT_TRUE(heard.AllOn(scene.MainThread));
}

} // namespace
