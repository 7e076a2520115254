// The promotion video's cost beside the 16.7 ms frame budget of 60 frames per second:
//  - decoding and converting one frame (the decode thread's work per frame),
//  - uploading one frame into the HUD image's texture, beside the same frame drawn with no upload,
//  - the main thread's work per game frame while the video plays, beside an empty frame. The
//    player waits for its decoder here, so every frame due is shown; CPU time is the main
//    thread's alone (waiting costs none), real time includes the waits.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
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

Window* SharedWindow() {
    static std::unique_ptr<Window> s_Window = [] {
        auto w = std::make_unique<Window>();
        WindowOptions o;
        o.Hidden = true;
        o.VSync = false;
        if (!w->Open(o)) w.reset();
        return w;
    }();
    return s_Window.get();
}

// A 540 × 960 frame whose overlay is one video-sized image (the window's video), new each
// iteration with i_Upload, else the same image again.
void DrawVideoImage(benchmark::State& state, bool i_Upload) {
    if (!SharedWindow()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    Engine e;
    Screen& s = e.AddSystem<Screen>();
    s.Width = 540;
    s.Height = 960;
    Renderer& renderer = e.AddSystem<Renderer>(e);
    auto frame = std::make_shared<Image2D>();
    frame->Width = 216;
    frame->Height = 384;
    frame->Pixels.assign(216u * 384u * 4u, 128);
    OverlayDrawList list;
    OverlayBatch b;
    b.Texture = frame;
    const OverlayVertex v0{{67, 180}, {0, 0}, Color::White()}, v1{{472, 180}, {1, 0}, Color::White()},
        v2{{472, 900}, {1, 1}, Color::White()}, v3{{67, 900}, {0, 1}, Color::White()};
    b.Vertices = {v0, v1, v2, v0, v2, v3};
    list.Batches = {b};
    renderer.SetOverlaySource([&]() -> const OverlayDrawList& { return list; });
    renderer.RenderFrame();
    glFinish();
    for (auto _ : state) {
        if (i_Upload) {
            frame->Pixels[0] ^= 1;
            ++frame->Version;
        }
        renderer.RenderFrame();
        glFinish(); // the upload and the draw done, not only queued
    }
    Budget(state);
}
void BM_DrawVideoImageNoUpload(benchmark::State& state) { DrawVideoImage(state, false); }
void BM_DrawVideoImageWithUpload(benchmark::State& state) { DrawVideoImage(state, true); }
BENCHMARK(BM_DrawVideoImageNoUpload)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawVideoImageWithUpload)->Unit(benchmark::kMicrosecond);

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
