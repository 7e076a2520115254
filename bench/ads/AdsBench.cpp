// What the simulated ad network adds to a frame, beside the same frame without it: idle (nothing on
// screen), with its banner up, and with its full-screen ad up, as the UI lays them out; and one
// notification handed from the network thread to the main thread through the dispatcher.
#include <benchmark/benchmark.h>

#include <atomic>

#include "kit/core/MainThreadDispatcher.h"
#include "platform/core/Engine.h"
#include "platform/sdk/ads/SimulatedMaxNetwork.h"
#include "platform/ui/UiSystem.h"

namespace {

constexpr float k_Frame = 1.f / 60;

th::AdNetworkSettings MainThread() {
    th::AdNetworkSettings s;
    s.Thread = th::eAdNetworkThread::Main;
    s.Latency = 0;
    s.BannerRefresh = 0;
    return s;
}

// Baseline: the engine's frame with its UI and nothing else.
void BM_FrameWithoutAdNetwork(benchmark::State& state) {
    th::Engine e;
    e.AddSystem<th::UiSystem>(e);
    for (auto _ : state) e.Step(k_Frame);
}
BENCHMARK(BM_FrameWithoutAdNetwork);

void BM_FrameWithIdleAdNetwork(benchmark::State& state) {
    th::Engine e;
    e.AddSystem<th::UiSystem>(e);
    th::SimulatedMaxNetwork::Install(e, MainThread());
    for (auto _ : state) e.Step(k_Frame);
}
BENCHMARK(BM_FrameWithIdleAdNetwork);

void BM_FrameWithBannerUp(benchmark::State& state) {
    th::Engine e;
    e.AddSystem<th::UiSystem>(e);
    auto& net = th::SimulatedMaxNetwork::Install(e, MainThread());
    net.CreateBanner("banner", th::eMaxBannerPosition::BottomCenter);
    net.ShowBanner("banner");
    e.Step(k_Frame);
    for (auto _ : state) e.Step(k_Frame);
    state.counters["banners"] = static_cast<double>(net.ScreenState().Banners.size());
}
BENCHMARK(BM_FrameWithBannerUp);

void BM_FrameWithInterstitialUp(benchmark::State& state) {
    th::Engine e;
    e.AddSystem<th::UiSystem>(e);
    auto& net = th::SimulatedMaxNetwork::Install(e, MainThread());
    net.LoadInterstitial("interstitial");
    e.Step(k_Frame);
    net.ShowInterstitial("interstitial", "bench");
    e.Step(k_Frame);
    for (auto _ : state) e.Step(k_Frame);
    state.counters["shown"] = net.ScreenState().HasFullscreen ? 1 : 0;
}
BENCHMARK(BM_FrameWithInterstitialUp);

// One report from the network thread to an action run on the main thread: a tap on a rewarded ad
// up on screen, its click report posted by the handler, the next frame's drain running it.
void BM_NotificationToMainThread(benchmark::State& state) {
    th::Engine e;
    e.CreateObject("Dispatcher")->AddComponent<VelmoraSDKSlim::MainThreadDispatcher>();
    th::AdNetworkSettings s = MainThread();
    s.Thread = th::eAdNetworkThread::Network;
    s.RewardAfter = 3600;
    auto& net = th::SimulatedMaxNetwork::Install(e, s);
    int ran = 0;
    net.OnRewardedAdClickedEvent.AddLambda([&](const std::string&) {
        VelmoraSDKSlim::MainThreadDispatcher::Instance().Enqueue([&] { ++ran; });
    });
    net.LoadRewardedAd("rewarded");
    e.Step(k_Frame);
    net.WaitUntilDelivered();
    net.ShowRewardedAd("rewarded", "bench");
    e.Step(k_Frame);
    net.WaitUntilDelivered();
    for (auto _ : state) {
        net.ClickFullscreenAd();
        e.Step(k_Frame); // the report is due: the network thread delivers it
        net.WaitUntilDelivered();
        e.Step(k_Frame); // the drain runs what it posted
    }
    state.counters["ran"] = ran;
    state.counters["iterations"] = static_cast<double>(state.iterations());
}
BENCHMARK(BM_NotificationToMainThread);

// Baseline of the one above: the same two frames with nothing to deliver.
void BM_TwoFramesNothingToDeliver(benchmark::State& state) {
    th::Engine e;
    e.CreateObject("Dispatcher")->AddComponent<VelmoraSDKSlim::MainThreadDispatcher>();
    th::AdNetworkSettings s = MainThread();
    s.Thread = th::eAdNetworkThread::Network;
    auto& net = th::SimulatedMaxNetwork::Install(e, s);
    for (auto _ : state) {
        e.Step(k_Frame);
        net.WaitUntilDelivered();
        e.Step(k_Frame);
    }
}
BENCHMARK(BM_TwoFramesNothingToDeliver);

} // namespace
BENCHMARK_MAIN();
