// The promotion video's cost beside the 16.7 ms frame budget of 60 frames per second:
//  - decoding and converting one frame (the decode thread's work per frame; uploading it is in
//    bench/render, BM_VideoImage*),
//  - the main thread's work per game frame while the video plays, beside an empty frame. The
//    player waits for its decoder here, so every frame due is shown; CPU time is the main
//    thread's alone (waiting costs none), real time includes the waits.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/video/VideoDecoder.h"
#include "platform/video/VideoPlayer.h"

using namespace th;

namespace {
constexpr double k_FrameBudgetUs = 1e6 / 60;
const char* const k_Video = TH_ASSETS_DIR "/promo/BinBash.mp4";

void Budget(benchmark::State& state) { state.counters["budget_us"] = k_FrameBudgetUs; }

void BM_DecodeOneFrame(benchmark::State& state) {
    VideoDecoder decoder;
    if (!decoder.Open(k_Video)) {
        state.SkipWithError(decoder.Error().c_str());
        return;
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(decoder.Info().Width) * decoder.Info().Height *
                                   4);
    double t = 0, d = 0;
    for (auto _ : state) {
        if (decoder.DecodeNext(rgba.data(), t, d) != VideoDecoder::eResult::Frame) {
            decoder.Rewind();
            decoder.DecodeNext(rgba.data(), t, d);
        }
        benchmark::DoNotOptimize(rgba.data());
    }
    Budget(state);
    state.SetLabel(std::to_string(decoder.Info().Width) + "x" + std::to_string(decoder.Info().Height) + " " +
                   decoder.Info().Codec);
}
BENCHMARK(BM_DecodeOneFrame)->Unit(benchmark::kMicrosecond);

void BM_GameFrameEmpty(benchmark::State& state) {
    Engine e;
    for (auto _ : state) e.Step(1.f / 60);
    Budget(state);
}
BENCHMARK(BM_GameFrameEmpty)->Unit(benchmark::kMicrosecond);

void BM_GameFrameVideoPlaying(benchmark::State& state) {
    Engine e;
    auto* player = e.CreateObject("Video")->AddComponent<VideoPlayer>();
    player->PlayOnAwake = false;
    player->IsLooping = true;
    player->WaitForDecoder = true;
    player->SetUrl(k_Video);
    player->Play();
    if (!player->IsPlaying()) {
        state.SkipWithError(player->LastError().c_str());
        return;
    }
    const std::uint32_t before = player->Texture()->Version;
    for (auto _ : state) e.Step(1.f / 60);
    Budget(state);
    state.counters["new_frames"] = benchmark::Counter(
        static_cast<double>(player->Texture()->Version - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GameFrameVideoPlaying)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
