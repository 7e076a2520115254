// Frame time of a level-sized scene drawn offscreen, beside a frame that only clears: today's
// renderer (the classic switch: shadows around every mesh, no anti-aliasing, no cache, no culling)
// against the new one at 540 × 960 and 1080 × 1920, the shadow map kept and drawn every frame,
// each anti-aliasing choice, the still meshes batched or not; the camera pans a little every frame
// as it follows the cleaner.
// (Start-up against a bare window is in bench_game.) And a promotion
// video's frame uploaded into its HUD image, beside the same frame without it.
// Set TH_RENDER_SCREENSHOT=path.png to keep a picture of the level scene.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>

#include <cstdlib>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

using namespace th;

namespace {

// Opens the window on the first call and hands the same one to later callers. A failed open is
// remembered as null and not tried again, so callers must check the result.
Window* SharedWindow() {
    static std::unique_ptr<Window> s_Window = [] {
        auto w = std::make_unique<Window>();
        WindowOptions o;
        o.Hidden = true;
        // With vertical sync on, a frame would wait for the display and the timings would show its
        // refresh rate instead of the drawing cost.
        o.VSync = false;
        if (!w->Open(o)) w.reset();
        return w;
    }();
    return s_Window.get();
}

struct Level {
    Engine e;
    Renderer* renderer = nullptr;
    std::shared_ptr<Image2D> floorImage = std::make_shared<Image2D>();
    // The part of floorImage changed since the last upload; RunFrames sets it and the floor's
    // texture provider takes it.
    DirtyRect dirty;

    GameObject* cam = nullptr;

    explicit Level(bool i_Full, int i_Width = 540, int i_Height = 960) {
        Screen& s = e.AddSystem<Screen>();
        s.Width = i_Width;
        s.Height = i_Height;
        renderer = &e.AddSystem<Renderer>(e);
        renderer->SetClearOnly(!i_Full);
        cam = e.CreateObject("Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform().SetPosition({0, 14, -12});
        cam->GetTransform().SetEulerAngles({50, 0, 0});
        cam->AddComponent<Camera>();
        GameObject* sun = e.CreateObject("Sun");
        sun->GetTransform().SetEulerAngles({50, -30, 0});
        sun->AddComponent<Light>();

        floorImage->Width = floorImage->Height = 1024;
        floorImage->Pixels.assign(1024u * 1024u * 4u, 200);
        for (std::size_t i = 0; i < floorImage->Pixels.size(); i += 4)
            if (((i / 4) % 1024 / 64 + (i / 4) / 1024 / 64) % 2) floorImage->Pixels[i + 1] = 150;
        auto* floor = e.CreateObject("Floor")->AddComponent<MeshRenderer>();
        floor->Primitive = PrimitiveKind::ePlane;
        floor->GetTransform().SetLocalScale({2, 1, 2});
        floor->SetTextureProvider(
            {[this] { return floorImage.get(); }, [this] { return std::exchange(dirty, DirtyRect{}); }});

        for (int i = 0; i < 60; ++i) {
            auto* box = e.CreateObject("Box")->AddComponent<MeshRenderer>();
            box->GetTransform().SetPosition(
                {static_cast<float>(i % 10) * 1.8f - 8, 0.5f, static_cast<float>(i / 10) * 2.5f - 6});
            box->GetTransform().SetEulerAngles({0, static_cast<float>(i * 17), 0});
            box->GetMaterial().Color =
                Color(0.3f + 0.01f * static_cast<float>(i), 0.4f, 0.8f - 0.01f * static_cast<float>(i), 1);
        }
        for (int i = 0; i < 8; ++i) {
            auto* body = e.CreateObject("Body")->AddComponent<MeshRenderer>();
            body->Primitive = PrimitiveKind::eCapsule;
            body->GetTransform().SetPosition({static_cast<float>(i) * 2 - 7, 1, 8});
            body->GetTransform().SetLocalScale({0.6f, 0.5f, 0.6f});
            body->GetMaterial().Color = Color(0.9f, 0.7f, 0.5f, 1);
        }
        for (int i = 0; i < 2; ++i) {
            auto* ps = e.CreateObject("Smoke")->AddComponent<ParticleSystem>();
            ps->GetTransform().SetPosition({i ? 5.f : -5.f, 0.5f, 2});
            ps->Looping = true;
            ps->Duration = 2;
            ps->RateOverTime = 60;
            ps->StartLifetime = 1.5f;
            ps->StartSpeed = 2;
            ps->StartColor = Color(0.8f, 0.8f, 0.8f, 0.8f);
            ps->Play();
        }
        for (int i = 0; i < 120; ++i) e.Step(1.f / 60); // particles reach their steady count
    }
};

struct Frames {
    bool Full = true;
    bool Paint = false;
    bool Shadows = true;
    bool Classic = false;
    bool ShadowCache = true;
    bool Batching = true;
    AntiAliasing Aa = AntiAliasing::ePostProcess;
    int Width = 540, Height = 960;
};

void RunFrames(benchmark::State& state, const Frames& i_F) {
    if (!SharedWindow()) {
        state.SkipWithError("no OpenGL context (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    Level level(i_F.Full, i_F.Width, i_F.Height);
    level.renderer->SetShadows(i_F.Shadows);
    level.renderer->SetClassic(i_F.Classic);
    level.renderer->SetShadowCache(i_F.ShadowCache);
    level.renderer->SetAntiAliasing(i_F.Aa);
    level.renderer->SetBatching(i_F.Batching);
    int x = 0;
    long frame = 0, shadowDraws = 0;
    for (auto _ : state) {
        if (i_F.Paint) {
            // The hose repaints a 64 × 64 patch each frame.
            x = (x + 64) % 960;
            level.dirty = {x, 480, 64, 64};
        }
        // The camera following the cleaner: a slow sway of a metre either side.
        level.cam->GetTransform().SetPosition({std::sin(static_cast<float>(++frame) * 0.02f), 14, -12});
        level.e.Step(1.f / 60);
        glFinish();
        shadowDraws += level.renderer->LastStats().ShadowMapDrawn ? 1 : 0;
    }
    state.counters["particles"] = level.renderer->LastStats().Particles;
    state.counters["meshes"] = level.renderer->LastStats().Meshes;
    state.counters["draws"] = level.renderer->LastStats().Meshes - level.renderer->LastStats().BatchedMeshes +
                              level.renderer->LastStats().Batches;
    state.counters["shadow_draws_%"] = frame ? 100.0 * static_cast<double>(shadowDraws) / frame : 0.0;
    if (const char* shot = std::getenv("TH_RENDER_SCREENSHOT");
        shot && i_F.Full && !i_F.Paint && !i_F.Classic)
        level.renderer->SavePng(shot);
}

// A 540 × 960 frame whose overlay is one image of the promotion video's size (216 × 384), refilled
// each iteration with i_Upload as a playing video refills it, else drawn as it was.
void DrawVideoImage(benchmark::State& state, bool i_Upload) {
    if (!SharedWindow()) {
        state.SkipWithError("no OpenGL context (set SDL_VIDEODRIVER=offscreen)");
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
    // The quad is 405 × 720 pixels, the 216 × 384 image scaled by 1.875 both ways, so its
    // proportions are kept.
    const OverlayVertex v0{{67, 180}, {0, 0}, Color::White()}, v1{{472, 180}, {1, 0}, Color::White()},
        v2{{472, 900}, {1, 1}, Color::White()}, v3{{67, 900}, {0, 1}, Color::White()};
    // Two triangles that share the diagonal from v0 to v2.
    b.Vertices = {v0, v1, v2, v0, v2, v3};
    list.Batches = {b};
    // The source returns a reference to the local list, so list must stay alive for as long as
    // frames are rendered.
    renderer.SetOverlaySource([&]() -> const OverlayDrawList& { return list; });
    // One frame is drawn before timing starts, which keeps the image's first upload and other
    // first-use work out of both variants.
    renderer.RenderFrame();
    glFinish();
    for (auto _ : state) {
        if (i_Upload) {
            // Flipping one bit makes the content differ at almost no cost to the timed loop. The
            // raised Version is what marks the image as changed; the run without upload leaves
            // both alone.
            frame->Pixels[0] ^= 1;
            ++frame->Version;
        }
        renderer.RenderFrame();
        glFinish(); // the upload and the draw done, not only queued
    }
    // One frame at 60 per second is about 16,667 µs, reported beside the measured time for
    // comparison.
    state.counters["budget_us"] = 1e6 / 60;
}

void BM_ClearOnly(benchmark::State& state) { RunFrames(state, {.Full = false}); }
void BM_VideoImageDrawnAgain(benchmark::State& state) { DrawVideoImage(state, false); }
void BM_VideoImageNewFrame(benchmark::State& state) { DrawVideoImage(state, true); }
// Arguments: the target's width (height 16:9 of it), 1 for today's renderer, the anti-aliasing
// (0 none, 1 multisampling, 2 post-process) and 1 to keep the shadow map while nothing moves.
void BM_LevelScene(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    RunFrames(state, {.Classic = state.range(1) != 0,
                      .ShadowCache = state.range(3) != 0,
                      .Aa = static_cast<AntiAliasing>(state.range(2)),
                      .Width = w,
                      .Height = w * 16 / 9});
}
// The default frame with the still meshes drawn one by one (argument: the width).
void BM_LevelSceneUnbatched(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    RunFrames(state, {.Batching = false, .Width = w, .Height = w * 16 / 9});
}
void BM_LevelScenePaintingFloor(benchmark::State& state) { RunFrames(state, {.Paint = true}); }
void BM_LevelSceneNoShadows(benchmark::State& state) { RunFrames(state, {.Shadows = false}); }

} // namespace

BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelScene)
    ->ArgNames({"width", "classic", "aa", "cache"})
    ->Args({540, 1, 0, 0})
    ->Args({540, 0, 1, 1})
    ->Args({540, 0, 1, 0})
    ->Args({540, 0, 0, 1})
    ->Args({540, 0, 2, 1})
    ->Args({1080, 1, 0, 0})
    ->Args({1080, 0, 1, 1})
    ->Args({1080, 0, 1, 0})
    ->Args({1080, 0, 0, 1})
    ->Args({1080, 0, 2, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelSceneUnbatched)->ArgName("width")->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelScenePaintingFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelSceneNoShadows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VideoImageDrawnAgain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VideoImageNewFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
