// The ironSource shell (no network: an ads manager bound to it never starts; its handlers turn
// notifications into events, every error reading code 100) and the publisher stub (starts inside
// Init, banners shown, full-screen ads always available and never calling back).
#include "kit/ads/IronSourceMediation.h"
#include "kit/ads/TovanMediation.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/RunMode.h"
#include "tests/kit/ads/AdsTestScene.h"

namespace {

using th::test::AdsTestOptions;
using th::test::AdsTestScene;
using th::test::HeardEvents;
using VelmoraSDKSlim::IronSourceMediation;
using VelmoraSDKSlim::TovanMediation;

template <class A, class B, class I, class R> AdsTestOptions WithAdapter(A*& o_Adapter) {
    AdsTestOptions o;
    o.MakeAdapter = [&o_Adapter](th::GameObject& i_Object) {
        o_Adapter = i_Object.AddComponent<A>();
        i_Object.GetEngine().CreateObject("Banner", &i_Object)->AddComponent<B>();
        i_Object.GetEngine().CreateObject("Interstitial", &i_Object)->AddComponent<I>();
        i_Object.GetEngine().CreateObject("RewardVideo", &i_Object)->AddComponent<R>();
        return o_Adapter;
    };
    return o;
}

// Each test gets a fresh scene with every ad kind switched on remotely in the constructor body,
// which is after the managers root was activated but before the first frame is stepped.
class IronSourceTest : public ::testing::Test {
protected:
    IronSourceTest()
        : m_Scene(WithAdapter<IronSourceMediation, VelmoraSDKSlim::IronSourceBanner,
                              VelmoraSDKSlim::IronSourceInterstitial, VelmoraSDKSlim::IronSourceRewardVideo>(
              m_Adapter)) {
        m_Scene.EnableAllAds();
    }
    // Must stay declared before m_Scene. Members initialise in declaration order, so the null is
    // written first and the scene's constructor then stores the adapter through the reference; the
    // other way round, the null would overwrite it.
    IronSourceMediation* m_Adapter = nullptr;
    AdsTestScene m_Scene;
    // Declared last, so it is destroyed first and takes its listeners off the global event holders
    // while the scene still exists.
    HeardEvents m_Heard;
};

TEST_F(IronSourceTest, TheBannersAdUnitIsTheAndroidIdOnAndroidAndTheAppleIdElsewhere) {
    m_Scene.Settings->AdsMediation.IronSourceAndroidID = "is-android";
    m_Scene.Settings->AdsMediation.IronSourceAppleID = "is-apple";
    const auto* banner = dynamic_cast<const VelmoraSDKSlim::IronSourceBanner*>(m_Adapter->Banner());
    ASSERT_NE(banner, nullptr);
    // The platform is switched on the live scene and the same banner is asked again each time, so
    // the id has to be worked out per call. A value cached at creation would fail, since both ids
    // are also set after the scene was built.
    th::RunMode& mode = m_Scene.E.GetOrAddSystem<th::RunMode>();
    for (const auto& [platform, id] : {std::pair{th::eDevicePlatform::Android, "is-android"},
                                       std::pair{th::eDevicePlatform::IPhone, "is-apple"},
                                       std::pair{th::eDevicePlatform::Desktop, "is-apple"}}) {
        mode.Platform = platform;
        EXPECT_EQ(banner->AdUnitId(), id) << static_cast<int>(platform);
        EXPECT_EQ(banner->AdUnitId(), m_Scene.Settings->AdsMediation.IronSourceAppId()) << "as the app key";
    }
}

TEST_F(IronSourceTest, AnAdsManagerBoundToItNeverInitialisesAndDropsEveryShow) {
    // Twelve frames of 0.25 s. The manager has asked the adapter to initialise by then, yet
    // neither side reports being initialised.
    m_Scene.RunFor(3, 0.25f);
    EXPECT_TRUE(m_Scene.Ads->WasInitMediationCalled());
    EXPECT_FALSE(m_Adapter->IsInit());
    EXPECT_FALSE(m_Scene.Ads->IsInit);
    // One request for each ad kind. The heard list is never cleared in this test, so finding it
    // empty also covers the three seconds before these calls.
    m_Scene.Ads->InvokeBannerShown();
    m_Scene.Ads->InvokeInterstitialShown();
    m_Scene.Ads->ShowRewardVideo_Debug();
    m_Scene.Frame();
    EXPECT_TRUE(m_Heard.Names.empty());
    EXPECT_FALSE(m_Adapter->IsInterstitialAvailable());
    EXPECT_FALSE(m_Adapter->IsRewardVideoAvailable());
}

TEST_F(IronSourceTest, EverySimulatedFailureReachesListenersWithCode100AndTheDummyDescription) {
    m_Adapter->Banner()->SimulateFailedBannerLoad();
    m_Adapter->Interstitial()->SimulateFailedInterstitialLoad(); // raises nothing
    m_Adapter->RewardVideo()->SimulateFailedRewardVideoLoad();
    m_Scene.RunFor(0.1f);
    // Three names but two codes: a failed rewarded video is followed by a close with false, and a
    // close carries no error.
    EXPECT_EQ(m_Heard.Names,
              (std::vector<std::string>{"banner failed", "reward failed", "reward close false"}));
    EXPECT_EQ(m_Heard.ErrorCodes, (std::vector<int>{100, 100}));
    m_Heard.Clear();
    // Code 7 goes in and 100 comes out, so the handler does not pass on the error it was given. No
    // frame runs between the call and the check.
    m_Adapter->IronSourceInterstitial->OnInterstitialAdShowFailedEvent(IronSourceError(7, "other"));
    EXPECT_EQ(m_Heard.Names, std::vector<std::string>{"interstitial failed"}) << "raised at once";
    EXPECT_EQ(m_Heard.ErrorCodes, std::vector<int>{100});
    std::vector<std::string> descriptions;
    auto* banner = m_Adapter->IronSourceBanner.Get();
    // The holder exists because the simulated banner failure above made one; without that, there
    // would be nothing here to attach a listener to.
    banner->CurrentHolder()->FailedEvent.AddLambda(
        [&](const std::string&, const IAdNetworkError& e) { descriptions.push_back(e.ToString()); });
    banner->BannerAdLoadFailedEvent(IronSourceError(55, "whatever was simulated"));
    EXPECT_EQ(descriptions, std::vector<std::string>{"100 : Dummy Description"});
}

TEST_F(IronSourceTest, SimulatedSuccessesReportOnTheMainThreadWithTheSoundMutedBetween) {
    auto* music = m_Scene.E.CreateObject("Music")->AddComponent<th::AudioSource>();
    music->SetClip("sounds/music_loop.wav");
    music->Play();
    // Both simulations are requested before any frame runs, and the expected list keeps their
    // order: the interstitial's pair comes first, then the reward's.
    m_Adapter->Interstitial()->SimulateShownSuccessAndClose();
    m_Adapter->RewardVideo()->SimulateShownSuccessAndClose();
    m_Scene.RunFor(0.1f);
    EXPECT_EQ(m_Heard.Names, (std::vector<std::string>{"interstitial shown", "interstitial close",
                                                       "reward success", "reward close true"}));
    // This would also hold if nothing had ever been muted, which is why the display reported on
    // its own below checks the muted state itself.
    EXPECT_FALSE(music->IsMuted());
    EXPECT_EQ(m_Scene.Storage->TotalInterstitialsWatched(), 1);
    EXPECT_EQ(m_Scene.Storage->TotalVideosWatched(), 1);
    // A display reported on its own mutes the sound until its close.
    m_Adapter->IronSourceRewardVideo->OnRewardedAdDisplayedEvent();
    m_Scene.Frame();
    EXPECT_TRUE(music->IsMuted());
    m_Adapter->IronSourceRewardVideo->OnRewardedAdDismissedEvent();
    m_Scene.RunFor(0.1f);
    EXPECT_FALSE(music->IsMuted());
}

TEST_F(IronSourceTest, BannerHandlersReportDirectlyThroughTheCurrentHolderAndNothingWithoutOne) {
    auto* banner = m_Adapter->IronSourceBanner.Get();
    banner->OnBannerAdScreenPresentedEvent("unit");
    EXPECT_TRUE(m_Heard.Names.empty()) << "no holder yet";
    banner->SimulateFailedBannerLoad(); // makes a holder with the global listeners
    m_Heard.Clear();
    banner->OnBannerAdScreenPresentedEvent("unit");
    banner->BannerAdScreenDismissedEvent();
    banner->BannerAdDestroyedEvent();
    // Three calls give four events: presented gives shown, dismissed gives hidden, and destroyed
    // gives destroyed followed by a second hidden. They are heard without stepping a frame.
    EXPECT_EQ(m_Heard.Names, (std::vector<std::string>{"banner shown", "banner hidden", "banner destroyed",
                                                       "banner hidden"}));
}

class TovanTest : public ::testing::Test {
protected:
    TovanTest()
        : m_Scene(WithAdapter<TovanMediation, VelmoraSDKSlim::TovanBanner, VelmoraSDKSlim::TovanInterstitial,
                              VelmoraSDKSlim::TovanRewardVideo>(m_Adapter)) {
        m_Scene.EnableAllAds();
    }
    // Declared before m_Scene for the same reason as in the ironSource fixture: the scene's
    // constructor writes it.
    TovanMediation* m_Adapter = nullptr;
    AdsTestScene m_Scene;
    HeardEvents m_Heard;
};

TEST_F(TovanTest, InitialisesInsideInitAndReportsBannersShown) {
    bool called = false;
    // The test calls the adapter directly before any frame, so a callback that has run by the next
    // line can only have come from inside Init.
    m_Adapter->Init([&] { called = true; });
    EXPECT_TRUE(called) << "before Init returns";
    EXPECT_TRUE(m_Adapter->IsInit());
    EXPECT_EQ(m_Adapter->OnInterstitialAdReadyEvent().Count(), 0u) << "starts empty, never raised";
    m_Scene.Frame(); // the ads manager's own start
    EXPECT_TRUE(m_Scene.Ads->IsInit);
    m_Scene.Ads->ShowBanner(nullptr, "menu", nullptr, nullptr, nullptr);
    m_Scene.Ads->HideBanner();
    m_Scene.Ads->DestroyBanner();
    EXPECT_EQ(m_Heard.Names, (std::vector<std::string>{"banner shown", "banner destroyed", "banner hidden"}))
        << "hiding reports Destroyed and Hidden; destroying reports nothing";
}

TEST_F(TovanTest, FullScreenAdsAreAlwaysAvailableAndNeverCallBack) {
    m_Scene.Frame();
    EXPECT_TRUE(m_Scene.Ads->IsInterstitialLoaded());
    EXPECT_TRUE(m_Scene.Ads->IsRewardVideoLoaded());
    // One flag serves both close callbacks, so either of them firing fails the test. It covers the
    // callbacks passed with each call, while m_Heard covers the global listeners.
    bool closed = false;
    m_Scene.Ads->ShowInterstitial(
        nullptr, "None", nullptr, [&](const std::string&) { closed = true; }, nullptr);
    m_Scene.Ads->ShowRewardVideo(
        nullptr, "None", nullptr, [&](const std::string&, bool) { closed = true; }, nullptr);
    // The simulated successes bypass the ads manager and go straight to the adapter's parts, and
    // they must stay just as silent through the second of frames that follows.
    m_Adapter->Interstitial()->SimulateShownSuccessAndClose();
    m_Adapter->RewardVideo()->SimulateShownSuccessAndClose();
    m_Scene.RunFor(1);
    EXPECT_FALSE(closed);
    EXPECT_EQ(m_Heard.Names, std::vector<std::string>{"banner shown"}) << "only the automatic banner";
}

} // namespace
