// A known small scene drawn offscreen: the floor, a red splat painted on its paint texture, and
// a HUD image filled to 50 %, each checked at chosen pixels; a body moving between physics steps.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/paint/PaintSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tests/integration/OffscreenUiScene.h"
#include "tests/support/HiddenGlWindow.h"

using namespace th;

// Mesa's software driver keeps a few allocations for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\n";
}

namespace {
constexpr int k_W = 120, k_H = 200, k_Tol = 4;

struct Rgb {
    int r, g, b;
};

Rgb At(const Image2D& i_Img, int i_X, int i_Y) {
    const std::uint8_t* p = &i_Img.Pixels[static_cast<std::size_t>((i_Y * i_Img.Width + i_X) * 4)];
    return {p[0], p[1], p[2]};
}

void ExpectNear(Rgb i_Got, Rgb i_Want, const char* i_What) {
    EXPECT_NEAR(i_Got.r, i_Want.r, k_Tol) << i_What;
    EXPECT_NEAR(i_Got.g, i_Want.g, k_Tol) << i_What;
    EXPECT_NEAR(i_Got.b, i_Want.b, k_Tol) << i_What;
}

} // namespace

TEST(SceneRender, FloorPaintedSplatAndHalfFilledImage) {
    std::string why;
    if (!test::HiddenGlWindow(k_W, k_H, why)) GTEST_SKIP() << "no OpenGL context: " << why;
    test::OffscreenUiScene scene(k_W, k_H);
    Engine& e = scene.engine;
    Renderer& renderer = *scene.renderer;

    // Straight down at the origin from 10 m: world +X is screen right, +Z screen up.
    GameObject* camObj = e.CreateObject("Camera");
    camObj->SetTag("MainCamera");
    camObj->GetTransform().SetPosition({0, 10, 0});
    camObj->GetTransform().SetEulerAngles({90, 0, 0});
    Camera* cam = camObj->AddComponent<Camera>();
    cam->ClearColor = Color(0, 0, 1, 1);

    // The floor: a white unlit plane whose texture is the paint surface on the same object, built
    // as a scene file would be (fields set before the creation hooks run).
    PaintSurface* paint = nullptr;
    {
        Engine::CreationBatch batch(e);
        GameObject* floor = e.CreateObject("Floor");
        auto* mesh = floor->AddComponent<MeshRenderer>();
        mesh->Primitive = PrimitiveKind::ePlane;
        mesh->GetMaterial().Unlit = true;
        paint = floor->AddComponent<PaintSurface>();
        paint->Width = paint->Height = 64;
        paint->BaseColor = Color(0.2f, 0.6f, 0.4f, 1);
        paint->Splats.push_back({{-2.5f, -2.5f}, 1.2f, Color(1, 0, 0, 1), 1.f});
    }

    // The HUD: a bar 80 px wide at the top, filled from the left to 50 %.
    GameObject* canvas = e.CreateObject("HUD");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* bar = e.CreateObject("Bar", canvas);
    auto* rect = bar->AddComponent<RectTransform>();
    rect->AnchorMin = rect->AnchorMax = rect->Pivot = {0, 0};
    rect->AnchoredPosition = {20, 170};
    rect->SizeDelta = {80, 20};
    auto* image = bar->AddComponent<Image>();
    image->Colour = Color(1, 1, 0, 1);
    image->FillMethod = eFillMethod::Horizontal;
    image->FillAmount = 0.5f;

    e.Step(1.f / 60);
    const Image2D img = renderer.ReadPixels();
    auto world = [&](Vector3 i_P) {
        const Vector3 s = cam->WorldToScreenPoint(i_P);
        return At(img, static_cast<int>(s.x), static_cast<int>(s.y));
    };
    ExpectNear(world({2.5f, 0, -2.5f}), {51, 153, 102}, "floor");
    ExpectNear(world({-2.5f, 0, -2.5f}), {255, 0, 0}, "splat on the paint texture");
    ExpectNear(At(img, 40, 180), {255, 255, 0}, "filled half of the bar");
    ExpectNear(At(img, 80, 180), world({0.f, 0, 4.f}), "unfilled half shows what is behind it");

    // Washing the splat reaches the screen through the dirty region only.
    paint->PaintDisc({-2.5f, 0, -2.5f}, 1.5f, paint->BaseColor, 1.f, 1.f);
    e.Step(1.f / 60);
    EXPECT_EQ(renderer.LastStats().TextureUploads, 0);
    EXPECT_EQ(renderer.LastStats().TextureSubUploads, 1);
    const Image2D washed = renderer.ReadPixels();
    const Vector3 s = cam->WorldToScreenPoint({-2.5f, 0, -2.5f});
    ExpectNear(At(washed, static_cast<int>(s.x), static_cast<int>(s.y)), {51, 153, 102}, "washed floor");
}

// Physics at 50 Hz, frames at 60 Hz: a box sliding at 10 m/s without gravity or drag is simulated
// in steps, so its transform stands still in one frame of six; drawn between the last two steps
// it moves on in every frame, by the same amount, and its shadow-less picture shows it.
TEST(SceneRender, ABodyAtConstantSpeedAdvancesInEveryRenderedFrame) {
    std::string why;
    if (!test::HiddenGlWindow(k_W, k_H, why)) GTEST_SKIP() << "no OpenGL context: " << why;
    test::OffscreenUiScene scene(k_W, k_H);
    Engine& e = scene.engine;
    e.AddSystem<PhysicsWorld>();
    GameObject* camObj = e.CreateObject("Camera");
    camObj->SetTag("MainCamera");
    camObj->GetTransform().SetPosition({0, 10, 0});
    camObj->GetTransform().SetEulerAngles({90, 0, 0});
    camObj->AddComponent<Camera>()->ClearColor = Color::Black();
    GameObject* box = e.CreateObject("Box");
    box->GetTransform().SetPosition({-3, 0, 0});
    box->AddComponent<MeshRenderer>()->GetMaterial().Unlit = true;
    box->AddComponent<BoxCollider>();
    auto* rb = box->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetDrag(0);
    e.Step(1.f / 60);
    rb->SetVelocity({10, 0, 0});

    // The box's drawn centre: the mean column of its white pixels, in pixels.
    auto drawnX = [&] {
        const Image2D img = scene.renderer->ReadPixels();
        double sum = 0, weight = 0;
        for (int y = 0; y < img.Height; ++y)
            for (int x = 0; x < img.Width; ++x) {
                const double v = At(img, x, y).r / 255.0;
                sum += v * x;
                weight += v;
            }
        return weight > 0 ? sum / weight : -1.0;
    };
    e.Step(1.f / 60);
    double lastDrawn = drawnX();
    float lastSimulated = box->GetTransform().Position().x;
    int stillSimulated = 0;
    for (int frame = 0; frame < 24; ++frame) {
        e.Step(1.f / 60);
        const double drawn = drawnX();
        // 10 m/s over 1/60 s seen from 10 m up: 2.9 px a frame at this size (whole pixels where
        // the anti-aliasing does not cover a fraction of one); a physics step is 3.5 px.
        EXPECT_GT(drawn - lastDrawn, 1.5) << "frame " << frame;
        EXPECT_LT(drawn - lastDrawn, 4.3) << "frame " << frame;
        if (box->GetTransform().Position().x == lastSimulated) ++stillSimulated;
        lastDrawn = drawn;
        lastSimulated = box->GetTransform().Position().x;
    }
    EXPECT_EQ(stillSimulated, 4) << "the simulated pose, which game code reads, moves in steps";
}
