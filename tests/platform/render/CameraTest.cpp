/*
 * Checks that the camera maps world points to screen pixels and back consistently, and which
 * camera the static lookup picks. The fixture builds one engine with a screen and a camera, and
 * the projection tests change that screen's size and the camera's pose in place, so each
 * conversion must read the current values. The lookup test builds its own engine because it has to
 * start with no camera at all.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"

using namespace th;

namespace {

void ExpectNear(const Vector3& i_A, const Vector3& i_B, float i_Tol) {
    EXPECT_NEAR(i_A.x, i_B.x, i_Tol);
    EXPECT_NEAR(i_A.y, i_B.y, i_Tol);
    EXPECT_NEAR(i_A.z, i_B.z, i_Tol);
}

// Members are initialised in declaration order, so the engine must stay first: the other two are
// obtained from it.
struct CameraFixture : testing::Test {
    Engine e;
    Screen& screen = e.AddSystem<Screen>();
    Camera* cam = e.CreateObject("Cam")->AddComponent<Camera>();
};

} // namespace

TEST_F(CameraFixture, LooksAlongForwardWithScreenOriginBottomLeft) {
    // At the origin looking down +Z: the centre, the top edge, and the right side.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {270, 480, 10}, 1e-3f);
    // Half of a 60 degree vertical view is 30, so at depth 10 the upper edge is 10 * tan(30°),
    // about 5.77 up, and must land on y = 960. This relies on the default field of view and screen
    // size.
    const float topY = 10 * std::tan(glm::radians(30.f));
    ExpectNear(cam->WorldToScreenPoint({0, topY, 10}), {270, 960, 10}, 1e-2f);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 270);
    EXPECT_LT(cam->WorldToScreenPoint({0, -1, 10}).y, 480);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -4}).z, 0) << "behind the camera reads as negative depth";

    screen.Width = 100;
    screen.Height = 200;
    ExpectNear(cam->WorldToScreenPoint({0, 0, 3}), {50, 100, 3}, 1e-3f);
}

TEST_F(CameraFixture, ScreenPointAndRayRoundTrip) {
    struct Pose {
        Vector3 Position, Euler;
        float Fov;
        int W, H;
    };
    const Pose poses[] = {{{0, 0, 0}, {0, 0, 0}, 60, 540, 960},
                          {{1, 12, -8}, {55, 20, 0}, 45, 540, 960},
                          {{-3, 2, 4}, {10, 200, 5}, 80, 1280, 720}};
    const Vector3 points[] = {{0, 0, 0}, {2, 1, 3}, {-4, 0.5f, 6}, {0.3f, -1, 1.5f}};
    for (const Pose& p : poses) {
        cam->GetTransform().SetPosition(p.Position);
        cam->GetTransform().SetEulerAngles(p.Euler);
        cam->FieldOfView = p.Fov;
        screen.Width = p.W;
        screen.Height = p.H;
        for (const Vector3& w : points) {
            const Vector3 s = cam->WorldToScreenPoint(w);
            // A point at or before the near plane has no usable round trip; the first pose sits on
            // the first point, at depth 0.
            if (s.z <= cam->NearClipPlane) continue;
            const Ray r = cam->ScreenPointToRay(s);
            ExpectNear(r.Origin, p.Position, 1e-4f);
            EXPECT_NEAR(glm::length(r.Direction), 1, 1e-5f);
            // s.z is depth along the view axis, not distance along the ray, so the straight-line
            // length is used with the unit direction.
            ExpectNear(r.GetPoint(glm::length(w - p.Position)), w, 2e-3f);
            ExpectNear(cam->ScreenToWorldPoint(s), w, 2e-3f);
        }
        // And from pixels: a ray through a pixel projects back onto that pixel.
        for (const Vector2 px : {Vector2(0, 0), Vector2(p.W * 0.25f, p.H * 0.8f), Vector2(p.W, p.H)}) {
            const Vector3 back = cam->WorldToScreenPoint(cam->ScreenPointToRay(px).GetPoint(7));
            EXPECT_NEAR(back.x, px.x, 1e-2f);
            EXPECT_NEAR(back.y, px.y, 1e-2f);
        }
    }
}

TEST(CameraMain, PrefersTheTaggedEnabledCameraOnAnActiveObject) {
    Engine e;
    EXPECT_EQ(Camera::Main(e), nullptr);
    Camera* plain = e.CreateObject("Plain")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(e), plain);
    GameObject* mainObj = e.CreateObject("Main");
    mainObj->SetTag("MainCamera");
    Camera* tagged = mainObj->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(e), tagged);
    EXPECT_EQ(Camera::Main(), tagged) << "through the current engine";
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::Main(e), plain);
    tagged->SetEnabled(true);
    // The tagged camera is enabled again here, so only its inactive object can rule it out.
    mainObj->SetActive(false);
    EXPECT_EQ(Camera::Main(e), plain);
    plain->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(e), nullptr);
}
