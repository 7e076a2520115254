// Renders small known scenes offscreen (SDL_VIDEODRIVER=offscreen on Mesa) and checks pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/GlApi.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PngFile.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "tests/support/HiddenGlWindow.h"

using namespace th;

// Mesa's software driver keeps a few allocations for the life of the process; under the leak
// checker they would fail every test that draws.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this hook by its exact C name, so it must keep C linkage and external
    // visibility. Each newline-ended entry hides the leaks whose stack matches the pattern after
    // "leak:".
    return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\n";
}

namespace {

constexpr int k_W = 100, k_H = 160;
// Allowed difference per channel, in steps of 0 to 255, which absorbs rounding in blending and
// colour conversion.
constexpr int k_Tol = 3;

struct Rgba {
    int r, g, b, a;
};
const Rgba k_FloorColour{51, 153, 102, 255};
const Rgba k_Red{255, 0, 0, 255};

// Builds a tightly packed image with four bytes per pixel in r, g, b, a order; the other helpers
// index it on that layout.
std::shared_ptr<Image2D> MakeImage(int i_W, int i_H, Rgba i_Fill) {
    auto img = std::make_shared<Image2D>();
    img->Width = i_W;
    img->Height = i_H;
    img->Pixels.resize(static_cast<std::size_t>(i_W * i_H * 4));
    for (int i = 0; i < i_W * i_H; ++i) {
        img->Pixels[static_cast<std::size_t>(i * 4 + 0)] = static_cast<std::uint8_t>(i_Fill.r);
        img->Pixels[static_cast<std::size_t>(i * 4 + 1)] = static_cast<std::uint8_t>(i_Fill.g);
        img->Pixels[static_cast<std::size_t>(i * 4 + 2)] = static_cast<std::uint8_t>(i_Fill.b);
        img->Pixels[static_cast<std::size_t>(i * 4 + 3)] = static_cast<std::uint8_t>(i_Fill.a);
    }
    return img;
}

// Pixel (x, y) starts at byte (y * Width + x) * 4, so (5, 5) in an image 8 wide is at 180. Bounds
// are not checked, so the rectangle must lie inside the image. Version is left alone: the caller
// decides what the renderer is told about the change.
void Paint(Image2D& o_Img, int i_X0, int i_Y0, int i_W, int i_H, Rgba i_C) {
    for (int y = i_Y0; y < i_Y0 + i_H; ++y)
        for (int x = i_X0; x < i_X0 + i_W; ++x) {
            std::uint8_t* p = &o_Img.Pixels[static_cast<std::size_t>((y * o_Img.Width + x) * 4)];
            p[0] = static_cast<std::uint8_t>(i_C.r);
            p[1] = static_cast<std::uint8_t>(i_C.g);
            p[2] = static_cast<std::uint8_t>(i_C.b);
            p[3] = static_cast<std::uint8_t>(i_C.a);
        }
}

// Runs before any window opens in this program, so SDL's video is not yet initialised.
TEST(RendererHeadless, NoDisplayMeansNoWindowAndNoRenderer) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // Copied into a string because the setenv below may invalidate the pointer that getenv
    // returned.
    const std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    Window w;
    EXPECT_FALSE(w.Open());
    EXPECT_FALSE(w.IsOpen());
    EXPECT_NE(w.LastError().find("running without a window"), std::string::npos) << w.LastError();
    // The former setting has to be back before the other tests run, since it steers which video
    // driver SDL picks for their window.
    if (old)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    Engine e;
    // With no window open there is no OpenGL context, and the renderer reports that by throwing
    // from its construction.
    EXPECT_THROW(e.AddSystem<Renderer>(e), std::runtime_error);
}

// Two triangles covering [x0, x1] × [y0, y1] in screen pixels.
void Quad(OverlayBatch& b, float x0, float y0, float x1, float y1, Color c) {
    // The corners run around the rectangle, and the triangles (a, bb, cc) and (a, cc, d) share one
    // diagonal, so each call adds six vertices. The UVs span the whole image. The doubled names
    // keep clear of the parameters b and c.
    const OverlayVertex a{{x0, y0}, {0, 0}, c}, bb{{x1, y0}, {1, 0}, c}, cc{{x1, y1}, {1, 1}, c},
        d{{x0, y1}, {0, 1}, c};
    b.Vertices.insert(b.Vertices.end(), {a, bb, cc, a, cc, d});
}

// Shares one hidden window across the suite but builds a fresh engine, renderer and camera for
// each test, so scene objects and overlay sources do not carry over. The window does carry over,
// so a test that changes it must undo that.
class RendererGl : public testing::Test {
protected:
    static void SetUpTestSuite() { s_Window = test::HiddenGlWindow(k_W, k_H, s_Reason); }

    void SetUp() override {
        // The skip returns from SetUp at once and the test body is not run, so renderer and cam
        // may stay null.
        if (!s_Window) GTEST_SKIP() << "no OpenGL context: " << s_Reason;
        Screen& screen = e.AddSystem<Screen>();
        // The screen must match the window's size, because WorldPixel projects with the screen's
        // size and then indexes the image that was read back.
        screen.Width = k_W;
        screen.Height = k_H;
        renderer = &e.AddSystem<Renderer>(e);
        // Looking straight down at the origin from 10 m: world +X is screen right, +Z screen up.
        GameObject* camObj = e.CreateObject("Camera");
        camObj->SetTag("MainCamera");
        camObj->GetTransform().SetPosition({0, 10, 0});
        camObj->GetTransform().SetEulerAngles({90, 0, 0});
        cam = camObj->AddComponent<Camera>();
        cam->ClearColor = Color(0, 0, 1, 1);
    }

    /// A 10 m × 10 m unlit plane at the origin (floor colour, or white under a texture).
    MeshRenderer* AddFloor(bool i_Textured = false) {
        auto* floor = e.CreateObject("Floor")->AddComponent<MeshRenderer>();
        floor->Primitive = PrimitiveKind::ePlane;
        floor->GetMaterial().Unlit = true;
        if (!i_Textured) floor->GetMaterial().Color = Color(51 / 255.f, 153 / 255.f, 102 / 255.f, 1);
        return floor;
    }

    Rgba PixelAt(const Image2D& i_Img, int i_X, int i_Y) const {
        const std::uint8_t* p = &i_Img.Pixels[static_cast<std::size_t>((i_Y * i_Img.Width + i_X) * 4)];
        return {p[0], p[1], p[2], p[3]};
    }
    // Screen y and image rows both count up from the bottom, so the projected point indexes the
    // image without a flip. It must fall inside the window, as nothing checks the range.
    Rgba WorldPixel(const Image2D& i_Img, const Vector3& i_World) const {
        const Vector3 s = cam->WorldToScreenPoint(i_World);
        return PixelAt(i_Img, static_cast<int>(s.x), static_cast<int>(s.y));
    }
    // Alpha is not compared, so the 255 in the expected colours has no effect on the result.
    static void ExpectColor(const Rgba& i_Got, const Rgba& i_Want, const char* i_What) {
        EXPECT_NEAR(i_Got.r, i_Want.r, k_Tol) << i_What;
        EXPECT_NEAR(i_Got.g, i_Want.g, k_Tol) << i_What;
        EXPECT_NEAR(i_Got.b, i_Want.b, k_Tol) << i_What;
    }

    static inline Window* s_Window = nullptr;
    static inline std::string s_Reason;
    Engine e;
    Renderer* renderer = nullptr;
    Camera* cam = nullptr;
};

} // namespace

TEST_F(RendererGl, FloorColourTexturedRegionAndClearColour) {
    MeshRenderer* floor = AddFloor(true);
    auto tex = MakeImage(8, 8, k_FloorColour);
    Paint(*tex, 0, 0, 4, 4, k_Red); // uv [0, 0.5)²: world x and z in [-5, 0)
    floor->GetMaterial().Texture = tex;
    // A hidden red box and a disabled one over the floor colour must not show.
    for (int i = 0; i < 2; ++i) {
        auto* box = e.CreateObject("Box")->AddComponent<MeshRenderer>();
        box->GetTransform().SetPosition({2.5f, 0.5f, 2.5f});
        box->GetMaterial().Color = Color::Red();
        if (i == 0)
            box->GetGameObject().SetActive(false);
        else
            box->SetEnabled(false);
    }
    // A lit white box: grey-ish, shaded, neither floor nor clear.
    auto* lit = e.CreateObject("Lit")->AddComponent<MeshRenderer>();
    lit->GetTransform().SetPosition({-2.5f, 0.5f, 2.5f});
    lit->GetMaterial().Color = Color(0.5f, 0.5f, 0.5f, 1);

    e.Step(1.f / 60);
    const Image2D img = renderer->ReadPixels();
    ASSERT_EQ(img.Width, k_W);
    ASSERT_EQ(img.Height, k_H);
    EXPECT_EQ(renderer->LastStats().Meshes, 2);
    ExpectColor(WorldPixel(img, {2.5f, 0, 2.5f}), k_FloorColour, "floor");
    ExpectColor(WorldPixel(img, {2.5f, 0, -2.5f}), k_FloorColour, "floor");
    ExpectColor(WorldPixel(img, {-2.5f, 0, -2.5f}), k_Red, "red texels");
    ExpectColor(PixelAt(img, k_W / 2, k_H - 2), {0, 0, 255, 255}, "clear colour past the floor's end");
    const Rgba box = WorldPixel(img, {-2.5f, 1, 2.5f});
    EXPECT_NEAR(box.r, box.g, k_Tol);
    EXPECT_NEAR(box.g, box.b, 12) << "grey but for the sky's blue in the ambient light";
    EXPECT_GT(box.r, 60);
    EXPECT_LT(box.r, 255);

    // Tinting the material multiplies the texture.
    floor->GetMaterial().Color = Color(1, 0, 0, 1);
    e.Step(1.f / 60);
    ExpectColor(WorldPixel(renderer->ReadPixels(), {2.5f, 0, 2.5f}), {51, 0, 0, 255}, "tinted floor");
}

// The red quarter sits at uv [0, 0.5)^2: world x and z in [-5, 0). Moving the UVs by half a
// texture (in the mesh, or by the material's offset) brings it under world x in [0, 5).
TEST_F(RendererGl, ScrolledMeshUvsAndTextureOffsetMoveTheTexture) {
    MeshRenderer* floor = AddFloor(true);
    auto tex = MakeImage(8, 8, k_FloorColour);
    Paint(*tex, 0, 0, 4, 4, k_Red);
    floor->GetMaterial().Texture = tex;
    auto* filter = floor->GetGameObject().AddComponent<MeshFilter>();
    e.Step(1.f / 60);
    ExpectColor(WorldPixel(renderer->ReadPixels(), {-2.5f, 0, -2.5f}), k_Red, "the primitive's own UVs");

    Mesh& mesh = filter->GetMesh();
    // World x = 2.5 had u = 0.75 and now has 1.25, which wraps to 0.25 inside the red quarter.
    // World x = -2.5 moves from 0.25 to 0.75, out of it.
    for (Vector2& uv : mesh.Uvs) uv.x += 0.5f;
    // The vertices were edited in place through a reference, so the version is raised to mark the
    // mesh as changed.
    ++mesh.Version;
    e.Step(1.f / 60);
    Image2D img = renderer->ReadPixels();
    ExpectColor(WorldPixel(img, {2.5f, 0, -2.5f}), k_Red, "the mesh's UVs moved by half");
    ExpectColor(WorldPixel(img, {-2.5f, 0, -2.5f}), k_FloorColour, "the mesh's UVs moved by half");

    // The offset adds to the shifted UVs: at world x = -2.5, 0.25 + 0.5 + 0.5 = 1.25, which wraps
    // back to 0.25 and red. It belongs to the material, so the mesh version stays as it is.
    floor->GetMaterial().TextureOffset = {0.5f, 0};
    e.Step(1.f / 60);
    img = renderer->ReadPixels();
    ExpectColor(WorldPixel(img, {-2.5f, 0, -2.5f}), k_Red, "and the material's offset by half again");
    EXPECT_EQ(renderer->LastStats().Meshes, 1);

    // Three indices are added so that the count stays a multiple of three, and only the
    // out-of-range 9999 makes the mesh invalid.
    mesh.Indices.push_back(9999); // a broken mesh is left out, not drawn from bad memory
    mesh.Indices.push_back(0);
    mesh.Indices.push_back(1);
    ++mesh.Version;
    e.Step(1.f / 60);
    EXPECT_EQ(renderer->LastStats().Meshes, 0);
}

TEST_F(RendererGl, ProvidedTextureUploadsOnlyItsDirtyRegion) {
    MeshRenderer* floor = AddFloor(true);
    auto paint = MakeImage(8, 8, k_FloorColour);
    DirtyRect dirty;
    // The first callback lends the image, the second hands over the changed region and resets it,
    // so a region is reported once. Both capture locals by reference, which must therefore outlive
    // every step that draws the floor.
    floor->SetTextureProvider(
        {[&] { return paint.get(); }, [&] { return std::exchange(dirty, DirtyRect{}); }});
    e.Step(1.f / 60);
    EXPECT_EQ(renderer->LastStats().TextureUploads, 1);
    ExpectColor(WorldPixel(renderer->ReadPixels(), {2.5f, 0, 2.5f}), k_FloorColour, "before painting");

    // Paint two blocks of 2 × 2 texels (1.25 m each), report only one: only that one shows.
    Paint(*paint, 5, 5, 2, 2, k_Red); // centred on world (2.5, 2.5)
    Paint(*paint, 1, 5, 2, 2, k_Red); // centred on world (-2.5, 2.5)
    // The region is x, y, width and height in texels. Only the first block is named, so the second
    // exists in the image but not yet in the texture on the graphics side.
    dirty = {5, 5, 2, 2};
    e.Step(1.f / 60);
    EXPECT_EQ(renderer->LastStats().TextureUploads, 0);
    EXPECT_EQ(renderer->LastStats().TextureSubUploads, 1);
    Image2D img = renderer->ReadPixels();
    ExpectColor(WorldPixel(img, {2.5f, 0, 2.5f}), k_Red, "reported texel");
    ExpectColor(WorldPixel(img, {-2.5f, 0, 2.5f}), k_FloorColour, "unreported texel");

    ++paint->Version; // a new version uploads the whole image
    e.Step(1.f / 60);
    EXPECT_EQ(renderer->LastStats().TextureUploads, 1);
    ExpectColor(WorldPixel(renderer->ReadPixels(), {-2.5f, 0, 2.5f}), k_Red, "after a full upload");
}

// Repeated 64 times across the floor, a texel is far smaller than a pixel, so what shows is the
// texture's smallest levels: a painted change must reach them as well as the image.
TEST_F(RendererGl, APaintedChangeReachesTheSmallerLevels) {
    MeshRenderer* floor = AddFloor(true);
    floor->GetMaterial().TextureScale = {64, 64};
    auto paint = MakeImage(64, 64, k_FloorColour);
    DirtyRect dirty;
    floor->SetTextureProvider(
        {[&] { return paint.get(); }, [&] { return std::exchange(dirty, DirtyRect{}); }});
    e.Step(1.f / 60);
    ExpectColor(WorldPixel(renderer->ReadPixels(), {1, 0, 1}), k_FloorColour, "before painting");

    Paint(*paint, 0, 0, 64, 64, k_Red);
    dirty = {0, 0, 64, 64};
    e.Step(1.f / 60);
    EXPECT_EQ(renderer->LastStats().TextureSubUploads, 1);
    ExpectColor(WorldPixel(renderer->ReadPixels(), {1, 0, 1}), k_Red,
                "painted, seen through the small levels");
}

TEST_F(RendererGl, AnImageWithNewPixelsEveryFrameIsRefilledInPlace) {
    // What a video does to a UI image: the same image object, new pixels and Version each frame.
    auto frame = MakeImage(4, 4, k_Red);
    OverlayDrawList list;
    OverlayBatch b;
    // The batch shares ownership of the image, and so does its copy in the list, so painting into
    // frame later reaches what is drawn.
    b.Texture = frame;
    const OverlayVertex v0{{0, 0}, {0, 0}, Color::White()}, v1{{k_W, 0}, {1, 0}, Color::White()},
        v2{{k_W, k_H}, {1, 1}, Color::White()}, v3{{0, k_H}, {0, 1}, Color::White()};
    b.Vertices = {v0, v1, v2, v0, v2, v3};
    list.Batches = {b};
    // The explicit return type matters: without it the lambda would return a copy of the list
    // instead of the list itself.
    renderer->SetOverlaySource([&]() -> const OverlayDrawList& { return list; });
    const Rgba colours[] = {k_Red, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Paint(*frame, 0, 0, 4, 4, colours[i]);
        // Raised after painting, so that the step below sees the new pixels as a new version and
        // uploads them.
        ++frame->Version;
        e.Step(1.f / 60);
        EXPECT_EQ(renderer->LastStats().TextureUploads, 1);
        // Storage is allocated in the first round only; later uploads of the same size refill it,
        // so uploads stay at 1 while allocations drop to 0.
        EXPECT_EQ(renderer->LastStats().TextureAllocations, i == 0 ? 1 : 0);
        ExpectColor(PixelAt(renderer->ReadPixels(), k_W / 2, k_H / 2), colours[i], "this frame's pixels");
    }
    *frame = *MakeImage(8, 8, k_Red); // a new size needs new storage
    e.Step(1.f / 60);
    EXPECT_EQ(renderer->LastStats().TextureAllocations, 1);
    ExpectColor(PixelAt(renderer->ReadPixels(), k_W / 2, k_H / 2), k_Red, "after the resize");
}

// With a window, each frame is drawn over it: what the window shows after the swap is the frame.
TEST_F(RendererGl, TheWindowShowsTheFrame) {
    MeshRenderer* floor = AddFloor(true);
    auto tex = MakeImage(8, 8, k_FloorColour);
    Paint(*tex, 0, 0, 4, 4, k_Red);
    floor->GetMaterial().Texture = tex;
    renderer->SetPresentWindow(s_Window);
    e.Step(1.f / 60);
    renderer->SetPresentWindow(nullptr);
    const Image2D frame = renderer->ReadPixels();
    Image2D shown = frame;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_FRONT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, k_W, k_H, GL_RGBA, GL_UNSIGNED_BYTE, shown.Pixels.data());
    glReadBuffer(GL_BACK);
    for (const Vector3& at : {Vector3(-2.5f, 0, -2.5f), Vector3(2.5f, 0, 2.5f), Vector3(0, 0, 4.9f)})
        ExpectColor(WorldPixel(shown, at), WorldPixel(frame, at), "the window's pixel is the frame's");
    ExpectColor(PixelAt(shown, k_W / 2, k_H - 2), {0, 0, 255, 255}, "and its clear colour");
}

TEST_F(RendererGl, OverlayFillsHalfARectangleOverTheScene) {
    AddFloor();
    OverlayDrawList list;
    OverlayBatch back; // untextured grey frame of the bar
    Quad(back, 10, 10, 90, 30, Color(0.5f, 0.5f, 0.5f, 1));
    OverlayBatch fill; // a white image tinted green, filled to 50 %
    fill.Texture = MakeImage(2, 2, {255, 255, 255, 255});
    Quad(fill, 10, 10, 50, 30, Color(0, 1, 0, 1));
    OverlayBatch clipped; // a half-transparent red sheet clipped to a small window
    Quad(clipped, 0, 0, k_W, k_H, Color(1, 0, 0, 0.5f));
    clipped.Clip = true;
    clipped.ClipRect = {60, 100, 10, 10};
    // Batches are drawn in list order, so the green fill covers the left half of the grey bar, x
    // from 10 to 50 out of 10 to 90.
    list.Batches = {back, fill, clipped};
    renderer->SetOverlaySource([&]() -> const OverlayDrawList& { return list; });

    e.Step(1.f / 60);
    const Image2D img = renderer->ReadPixels();
    ExpectColor(PixelAt(img, 20, 20), {0, 255, 0, 255}, "filled half");
    ExpectColor(PixelAt(img, 49, 20), {0, 255, 0, 255}, "filled half, last column");
    ExpectColor(PixelAt(img, 51, 20), {128, 128, 128, 255}, "empty half");
    ExpectColor(PixelAt(img, 85, 20), {128, 128, 128, 255}, "empty half");
    ExpectColor(PixelAt(img, 50, 40), k_FloorColour, "scene outside the bar");
    // Half red over the floor: 0.5 * 255 + 0.5 * 51 = 153, 0.5 * 153 = 76.5 and 0.5 * 102 = 51.
    ExpectColor(PixelAt(img, 65, 105), {153, 76, 51, 255}, "inside the clip, blended over the floor");
    ExpectColor(PixelAt(img, 75, 105), k_FloorColour, "outside the clip");
    // Three quads of two triangles each; clipping limits the pixels but not this count.
    EXPECT_EQ(renderer->LastStats().OverlayTriangles, 6);
}

TEST_F(RendererGl, OverlaySourcesDrawInTheOrderAddedAndSetLeavesOne) {
    AddFloor();
    OverlayDrawList under, over;
    under.Batches.emplace_back();
    Quad(under.Batches.back(), 10, 10, 50, 30, Color(1, 0, 0, 1));
    over.Batches.emplace_back();
    Quad(over.Batches.back(), 30, 10, 70, 30, Color(0, 1, 0, 1));
    renderer->SetOverlaySource([&]() -> const OverlayDrawList& { return under; });
    // The two quads overlap for x from 30 to 50, so a sample at x = 40 tells which source was
    // drawn last.
    renderer->AddOverlaySource([&]() -> const OverlayDrawList& { return over; });
    e.Step(1.f / 60);
    Image2D img = renderer->ReadPixels();
    ExpectColor(PixelAt(img, 20, 20), {255, 0, 0, 255}, "first source alone");
    ExpectColor(PixelAt(img, 40, 20), {0, 255, 0, 255}, "second source over the first");
    ExpectColor(PixelAt(img, 60, 20), {0, 255, 0, 255}, "second source alone");
    EXPECT_EQ(renderer->LastStats().OverlayTriangles, 4);

    // Setting a source drops all those registered before, including the added one, so only the red
    // quad remains.
    renderer->SetOverlaySource([&]() -> const OverlayDrawList& { return under; });
    e.Step(1.f / 60);
    img = renderer->ReadPixels();
    ExpectColor(PixelAt(img, 40, 20), {255, 0, 0, 255}, "only the source set last");
    ExpectColor(PixelAt(img, 60, 20), k_FloorColour, "the replaced source is gone");
}

TEST_F(RendererGl, LinesAndParticlesFaceTheCamera) {
    AddFloor();
    auto* line = e.CreateObject("Hose")->AddComponent<LineRenderer>();
    line->Width = 0.5f;
    line->Color = Color(1, 1, 0, 1);
    line->SetPositions({{-3, 1, -1}, {0, 1, -1}, {3, 1, -1}});
    auto* ps = e.CreateObject("Fx")->AddComponent<ParticleSystem>();
    ps->GetTransform().SetPosition({2, 1, -4});
    ps->BurstCount = 1;
    // With no speed the particle stays at the emitter, so the emitter's position can be sampled as
    // its centre.
    ps->StartSpeed = 0;
    ps->StartSize = 1.5f;
    ps->StartLifetime = 10;
    // Start and end colours are equal, so the age of the particle cannot change the expected
    // pixel.
    ps->StartColor = ps->EndColor = Color(1, 0, 1, 1);
    ps->Play();

    // One step is enough: the burst is emitted and drawn within the same step.
    e.Step(1.f / 60);
    const Image2D img = renderer->ReadPixels();
    EXPECT_EQ(renderer->LastStats().Particles, 1);
    // The samples at x = -1.5 and 1.5 lie in the middle of the two segments, so both must be
    // drawn. The line is 0.5 wide, so z = 1 is well clear of it.
    ExpectColor(WorldPixel(img, {-1.5f, 1, -1}), {255, 255, 0, 255}, "line");
    ExpectColor(WorldPixel(img, {1.5f, 1, -1}), {255, 255, 0, 255}, "line");
    ExpectColor(WorldPixel(img, {-1.5f, 1, 1}), k_FloorColour, "beside the line");
    ExpectColor(WorldPixel(img, {2, 1, -4}), {255, 0, 255, 255}, "particle centre");

    ps->Stop(true, true);
    line->GetGameObject().SetActive(false);
    e.Step(1.f / 60);
    ExpectColor(WorldPixel(renderer->ReadPixels(), {-1.5f, 1, -1}), k_FloorColour, "hidden line");
    EXPECT_EQ(renderer->LastStats().Lines, 0);
}

int Brightness(const Rgba& i_C) { return i_C.r + i_C.g + i_C.b; }

// A standing box and a capsule lying on a lit floor, the sun 60 degrees up towards +Z: each
// shadow starts at the caster's foot (two pixels past its far face the floor is dark) and ends
// where the light clears it. The camera looks down from beyond the shadows, so nothing hides them.
TEST_F(RendererGl, ABoxAndALyingBodyCastShadowsThatTouchTheirBase) {
    cam->GetTransform().SetPosition({0, 4, 1.5f});
    GameObject* sun = e.CreateObject("Sun");
    sun->GetTransform().SetEulerAngles({60, 0, 0});
    sun->AddComponent<Light>();
    auto* floor = e.CreateObject("Floor")->AddComponent<MeshRenderer>();
    floor->Primitive = PrimitiveKind::ePlane;
    auto* box = e.CreateObject("Box")->AddComponent<MeshRenderer>();
    box->GetTransform().SetPosition({-0.7f, 0.5f, 0});
    auto* body = e.CreateObject("Body")->AddComponent<MeshRenderer>();
    body->Primitive = PrimitiveKind::eCapsule;
    body->GetTransform().SetPosition({0.7f, 0.25f, 0});
    body->GetTransform().SetEulerAngles({90, 0, 0});
    body->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    e.Step(1.f / 60);
    const Image2D img = renderer->ReadPixels();
    EXPECT_TRUE(renderer->LastStats().ShadowMapDrawn);
    for (const float x : {-0.7f, 0.7f}) {
        const int lit = Brightness(WorldPixel(img, {x, 0, 1.3f}));
        const int foot = Brightness(WorldPixel(img, {x, 0, 0.56f}));
        EXPECT_LT(foot * 4, lit * 3) << "the floor just past the caster at x " << x << " is in its shadow";
    }
    // The box's shadow reaches 1 m / tan 60° = 0.58 m past its face; the floor past that is lit.
    EXPECT_GT(Brightness(WorldPixel(img, {-0.7f, 0, 1.2f})) * 10,
              Brightness(WorldPixel(img, {-0.7f, 0, 1.3f})) * 9);
    EXPECT_LT(Brightness(WorldPixel(img, {-0.7f, 0, 0.9f})) * 4,
              Brightness(WorldPixel(img, {-0.7f, 0, 1.3f})) * 3);

    // Nothing moved: the shadow map is kept. A caster that moves, one that comes and one that goes
    // draw again only the texels where they were and are, and the frame is the one a whole redraw
    // gives.
    e.Step(1.f / 60);
    EXPECT_FALSE(renderer->LastStats().ShadowMapDrawn);
    auto* crate = e.CreateObject("Crate")->AddComponent<MeshRenderer>();
    crate->GetTransform().SetPosition({0, 0.3f, 0});
    crate->GetTransform().SetLocalScale({0.3f, 0.6f, 0.3f});
    for (const int change : {0, 1, 2}) {
        if (change == 0) body->GetTransform().SetPosition({0.6f, 0.25f, 0.1f});
        if (change == 1) crate->GetTransform().SetPosition({0.1f, 0.3f, -0.1f});
        if (change == 2) box->GetGameObject().SetActive(false);
        e.Step(1.f / 60);
        EXPECT_TRUE(renderer->LastStats().ShadowMapDrawn);
        EXPECT_GT(renderer->LastStats().ShadowTexelsDrawn, 0);
        EXPECT_LT(renderer->LastStats().ShadowTexelsDrawn, 1024 * 1024 / 4) << "change " << change;
        const Image2D part = renderer->ReadPixels();
        renderer->SetShadowCache(false);
        e.Step(1.f / 60);
        EXPECT_EQ(renderer->LastStats().ShadowTexelsDrawn, 1022 * 1022);
        EXPECT_TRUE(part.Pixels == renderer->ReadPixels().Pixels) << "change " << change;
        renderer->SetShadowCache(true);
        e.Step(1.f / 60); // the whole map drawn last is this view's: kept
        EXPECT_FALSE(renderer->LastStats().ShadowMapDrawn);
    }
    EXPECT_GT(Brightness(WorldPixel(renderer->ReadPixels(), {-0.7f, 0, 0.56f})) * 4,
              Brightness(WorldPixel(img, {-0.7f, 0, 1.3f})) * 3)
        << "the floor where the box stood is lit once it has gone";
}

// An unlit white box turned 20 degrees on black, and a plane of the same size (whose border is all
// the post-process pass looks at): along their slanted edges, pixels partly covered take
// intermediate greys with either anti-aliasing and only black or white without.
TEST_F(RendererGl, ASlantedEdgeHasIntermediateColoursWithAntiAliasing) {
    cam->ClearColor = Color::Black();
    for (const PrimitiveKind kind : {PrimitiveKind::eBox, PrimitiveKind::ePlane}) {
        GameObject* shape = e.CreateObject("Shape");
        auto* mesh = shape->AddComponent<MeshRenderer>();
        mesh->Primitive = kind;
        mesh->GetTransform().SetLocalScale(kind == PrimitiveKind::ePlane ? Vector3(0.4f, 1, 0.4f)
                                                                         : Vector3(4, 1, 4));
        mesh->GetTransform().SetEulerAngles({0, 20, 0});
        mesh->GetMaterial().Unlit = true;
        struct Case {
            AntiAliasing Aa;
            bool Smooth;
        };
        for (const Case c : {Case{AntiAliasing::eNone, false}, Case{AntiAliasing::eMultisample, true},
                             Case{AntiAliasing::ePostProcess, true}}) {
            renderer->SetAntiAliasing(c.Aa);
            e.Step(1.f / 60);
            const Image2D img = renderer->ReadPixels();
            int between = 0;
            for (std::size_t i = 0; i < img.Pixels.size(); i += 4)
                if (img.Pixels[i] > 40 && img.Pixels[i] < 215) ++between;
            if (c.Smooth)
                EXPECT_GT(between, 60)
                    << "anti-aliasing " << static_cast<int>(c.Aa) << ", shape " << static_cast<int>(kind);
            else
                EXPECT_LT(between, 5) << "no anti-aliasing, shape " << static_cast<int>(kind);
        }
        e.DestroyImmediate(shape);
    }
}

// A dark line about a pixel wide (the top of a wall seen from above), nearly level, across a
// lighter floor: the post-process pass keeps the line's colour in every column it crosses instead
// of fading its stair steps into a dotted line.
TEST_F(RendererGl, AOnePixelLineStaysWholeWithPostProcessAntiAliasing) {
    AddFloor()->GetMaterial().Color = Color(0.55f, 0.4f, 0.35f, 1);
    auto* line = e.CreateObject("Line")->AddComponent<MeshRenderer>();
    const float pixel = 2.f * 10.f * std::tan(glm::radians(cam->FieldOfView) * 0.5f) / k_H;
    line->GetTransform().SetPosition({0, 0.1f, 0});
    line->GetTransform().SetLocalScale({6, 0.05f, pixel});
    line->GetTransform().SetEulerAngles({0, 7, 0});
    line->GetMaterial().Unlit = true;
    line->GetMaterial().Color = Color(0.3f, 0.2f, 0.17f, 1);
    renderer->SetAntiAliasing(AntiAliasing::ePostProcess);
    e.Step(1.f / 60);
    const Image2D img = renderer->ReadPixels();
    auto darkestIn = [&](int i_X) {
        int darkest = 255;
        for (int y = k_H / 2 - 15; y < k_H / 2 + 15; ++y)
            darkest = std::min<int>(darkest, PixelAt(img, i_X, y).r);
        return darkest;
    };
    const int dark = static_cast<int>(0.3f * 255), light = static_cast<int>(0.55f * 255);
    ASSERT_NEAR(PixelAt(img, k_W / 2, k_H / 2 + 20).r, light, k_Tol);
    int gaps = 0;
    for (int x = 20; x < k_W - 20; ++x)
        if (darkestIn(x) > dark + (light - dark) / 4) ++gaps;
    EXPECT_EQ(gaps, 0);
}

// Meshes that keep still for half a second are drawn in batches, which draw the same picture; a
// mesh that moves leaves its batch (built again without it) and is drawn where it now is.
TEST_F(RendererGl, StillMeshesAreBatchedWithoutChangingThePicture) {
    AddFloor();
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 3; ++i) {
        auto* box = e.CreateObject("Box")->AddComponent<MeshRenderer>();
        box->GetTransform().SetPosition({static_cast<float>(i) * 1.5f - 1.5f, 0.5f, 0});
        box->GetMaterial().Color = Color(0.2f + 0.3f * static_cast<float>(i), 0.3f, 0.8f, 1);
        boxes.push_back(box);
    }
    e.Step(1.f / 60);
    EXPECT_EQ(renderer->LastStats().Batches, 0);
    const Image2D before = renderer->ReadPixels();
    for (int i = 0; i < 40; ++i) e.Step(1.f / 60);
    EXPECT_EQ(renderer->LastStats().BatchedMeshes, 3);
    EXPECT_EQ(renderer->LastStats().Batches, 1);
    EXPECT_EQ(renderer->LastStats().Meshes, 4);
    const Image2D batched = renderer->ReadPixels();
    int differ = 0;
    for (std::size_t i = 0; i < before.Pixels.size(); ++i)
        differ += std::abs(before.Pixels[i] - batched.Pixels[i]) > k_Tol;
    EXPECT_EQ(differ, 0);

    boxes[0]->GetTransform().SetPosition({-1.5f, 0.5f, 2.5f});
    e.Step(1.f / 60);
    EXPECT_EQ(renderer->LastStats().BatchedMeshes, 2);
    EXPECT_EQ(renderer->LastStats().BatchBuilds, 1);
    const Image2D moved = renderer->ReadPixels();
    EXPECT_GT(WorldPixel(moved, {-1.5f, 1.f, 2.5f}).b, 150) << "the moved box is drawn where it is";

    renderer->SetBatching(false);
    e.Step(1.f / 60);
    EXPECT_EQ(renderer->LastStats().Batches, 0);
    EXPECT_EQ(renderer->LastStats().Meshes, 4);
}

TEST_F(RendererGl, SavesTheFrameAsPng) {
    AddFloor();
    e.Step(1.f / 60);
    const std::string path = std::string(TH_BINARY_DIR) + "/render_test_frame.png";
    // Removes the result of an earlier run, so that the file read below can only come from this
    // save.
    std::remove(path.c_str());
    ASSERT_TRUE(renderer->SavePng(path));
    std::ifstream f(path, std::ios::binary);
    char sig[8] = {};
    f.read(sig, 8);
    // A PNG file begins with one non-text byte followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    EXPECT_FALSE(renderer->SavePng("/nonexistent-dir/frame.png"));
    EXPECT_FALSE(SavePng(Image2D{}, path)) << "an empty image is refused";
}

namespace {
// Keeps the pause notices in order, so that the test can check both how many arrive and their
// values.
struct PauseRecorder : Component {
    std::vector<bool> Calls;
    void OnApplicationPause(bool i_Paused) override {
        Component::OnApplicationPause(i_Paused);
        Calls.push_back(i_Paused);
    }
};
} // namespace

TEST_F(RendererGl, WindowEventsReachTheEngineAndTheListener) {
    auto* rec = e.CreateObject("Rec")->AddComponent<PauseRecorder>();
    std::vector<Uint32> forwarded;
    s_Window->SetEventListener([&](const SDL_Event& ev) { forwarded.push_back(ev.type); });
    auto push = [](Uint32 i_Type, Uint8 i_WindowEvent = 0) {
        SDL_Event ev{};
        ev.type = i_Type;
        ev.window.event = i_WindowEvent;
        SDL_PushEvent(&ev);
    };
    // Collects and discards what SDL has queued so far, such as events from opening the window,
    // which would otherwise mix with the ones pushed below.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED); // a repeat does not pause twice
    push(SDL_MOUSEBUTTONDOWN);
    push(SDL_FINGERMOTION);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    // Set to a wrong value on purpose: the width can match the window again only if the size event
    // is handled.
    e.FindSystem<Screen>()->Width = 1;
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_SIZE_CHANGED);
    s_Window->PumpEvents(e);
    EXPECT_EQ(rec->Calls, (std::vector<bool>{true, false}));
    // Mouse and touch events reach the listener in the order pushed, while the window events are
    // handled without being forwarded.
    EXPECT_EQ(forwarded, (std::vector<Uint32>{SDL_MOUSEBUTTONDOWN, SDL_FINGERMOTION}));
    EXPECT_EQ(e.FindSystem<Screen>()->Width, s_Window->DrawableWidth());
    EXPECT_FALSE(s_Window->QuitRequested());
    push(SDL_QUIT);
    s_Window->PumpEvents(e);
    EXPECT_TRUE(s_Window->QuitRequested());
    // The window outlives this test, but the listener refers to the local vector, so it must be
    // removed before the vector is destroyed.
    s_Window->SetEventListener({});
}
