#include <gtest/gtest.h>

#include "platform/paint/WaterPainter.h"
#include "tests/platform/paint/PaintFixture.h"

using namespace painttest;
using th::Rgba8;
using th::Vector3;

namespace {

constexpr float k_Frame = 1.f / 60.f;

// A 10 × 10 floor of 100 × 100 texels with one blood splat of radius 1 at (2, 0, 0), and a hose
// node above it aiming straight down.
struct HoseScene {
    th::Engine E;
    th::PaintSurface* Floor = MakeSurface(E, 100, 100, {10, 10}, [](th::PaintSurface& s) {
        s.Splats.push_back({{2.f, 0.f}, 1.f, k_Blood, 1.f});
    });
    th::ColorCounter* Blood = AddCounter(Floor->GetGameObject(), k_Blood, 0.1f);
    th::GameObject* Hose = E.CreateObject("HoseEnd");
    th::WaterPainter* Painter = AddPainter();

    th::WaterPainter* AddPainter() {
        Hose->GetTransform().SetPosition({2, 2, 0});
        th::Engine::CreationBatch batch(E);
        auto* p = Hose->AddComponent<th::WaterPainter>();
        p->Direction = {0, -1, 0};
        p->BrushRadius = 0.3f;
        p->Hardness = 1.f;
        p->Rate = 0; // one full stroke per frame
        return p;
    }
    Rgba8 At(const Vector3& i_World) const {
        int x, y;
        EXPECT_TRUE(Floor->WorldToTexelIndex(i_World, x, y));
        return Floor->GetTexel(x, y);
    }
    void Frames(int i_N) {
        for (int i = 0; i < i_N; ++i) E.Step(k_Frame);
    }
};

} // namespace

TEST(WaterPainter, CleansUnderItsNodeAsItSweepsAcrossFrames) {
    HoseScene s;
    const std::int64_t start = s.Blood->Solid();
    ASSERT_GT(start, 250);
    const Rgba8 floor = Rgba8::FromColor(k_Floor), blood = Rgba8::FromColor(k_Blood);

    s.Frames(1);
    EXPECT_EQ(s.At({2, 0, 0}), floor);
    EXPECT_EQ(s.At({2.6f, 0, 0}), blood); // outside the brush
    EXPECT_LT(s.Blood->Solid(), start);
    ASSERT_NE(s.Painter->LastHit().Surface, nullptr);
    EXPECT_NEAR(s.Painter->LastHit().Distance, 2.f, 1e-5f);

    // Sweep the splat in rows 0.4 apart, 0.05 per frame; the blood share washed goes to 1.
    for (float z = -1.2f; z <= 1.2f; z += 0.4f)
        for (float x = 0.8f; x <= 3.2f; x += 0.05f) {
            s.Hose->GetTransform().SetPosition({x, 2, z});
            s.Frames(1);
        }
    EXPECT_EQ(s.Blood->Solid(), 0);
    const float ratio = float(start) / float(s.Blood->Total());
    EXPECT_FLOAT_EQ(1.f - float(s.Blood->Solid()) / (ratio * float(s.Blood->Total())), 1.f);
}

TEST(WaterPainter, PaintsOnlyWhilePaintingInRangeAndActive) {
    HoseScene s;
    const std::int64_t start = s.Blood->Solid();
    s.Painter->IsPainting = false;
    s.Frames(3);
    EXPECT_EQ(s.Blood->Solid(), start);
    EXPECT_EQ(s.Painter->LastHit().Surface, nullptr);

    s.Painter->IsPainting = true;
    s.Hose->GetTransform().SetPosition({2, 6, 0}); // 6 above, Range 5
    s.Frames(3);
    EXPECT_EQ(s.Blood->Solid(), start);

    s.Hose->GetTransform().SetPosition({2, 2, 0});
    s.Hose->SetActive(false); // the hose put away
    s.Frames(3);
    EXPECT_EQ(s.Blood->Solid(), start);

    s.Painter->Direction = {0, 1, 0}; // aiming away from the floor
    s.Hose->SetActive(true);
    s.Frames(3);
    EXPECT_EQ(s.Blood->Solid(), start);

    s.Painter->Direction = {0, -1, 0};
    s.Frames(1);
    EXPECT_LT(s.Blood->Solid(), start);
}

TEST(WaterPainter, FollowsTheNodesForwardAtAnAngle) {
    HoseScene s;
    s.Painter->Direction = {0, 0, 1};
    // 2 behind and 2 above the splat centre, looking 45 degrees down towards it.
    s.Hose->GetTransform().SetPosition({0, 2, 0});
    s.Hose->GetTransform().SetForward(glm::normalize(Vector3{1, -1, 0}));
    s.Frames(1);
    ASSERT_NE(s.Painter->LastHit().Surface, nullptr);
    EXPECT_NEAR(s.Painter->LastHit().Point.x, 2.f, 1e-4f);
    EXPECT_NEAR(s.Painter->LastHit().Point.z, 0.f, 1e-4f);
    EXPECT_EQ(s.At({2, 0, 0}), Rgba8::FromColor(k_Floor));
}

TEST(WaterPainter, HitsTheNearestEnabledSurface) {
    HoseScene s;
    auto* upper =
        MakeSurface(s.E, 10, 10, {10, 10}, [](th::PaintSurface& p) { p.BaseColor = th::Color::Blue(); });
    upper->GetTransform().SetPosition({0, 1, 0});
    upper->PaintDisc({2, 1, 0}, 5.f, k_Blood);
    const std::int64_t lower = s.Blood->Solid();

    s.Frames(1);
    EXPECT_EQ(s.Painter->LastHit().Surface, upper);
    // Its own base colour, on the one coarse texel under the brush (smaller than a texel).
    EXPECT_EQ(upper->GetTexel(7, 5), Rgba8::FromColor(th::Color::Blue()));
    EXPECT_EQ(upper->GetTexel(6, 5), Rgba8::FromColor(k_Blood));
    EXPECT_EQ(s.Blood->Solid(), lower);

    upper->SetEnabled(false);
    s.Frames(1);
    EXPECT_EQ(s.Painter->LastHit().Surface, s.Floor);
    EXPECT_LT(s.Blood->Solid(), lower);

    // The ray misses a surface's rectangle although it meets its plane.
    upper->SetEnabled(true);
    upper->GetTransform().SetPosition({20, 1, 0});
    s.Frames(1);
    EXPECT_EQ(s.Painter->LastHit().Surface, s.Floor);
}

TEST(WaterPainter, RateSpacesStrokesOnTheGameClock) {
    HoseScene s;
    s.Painter->Rate = 10;      // one stroke per 0.1 s
    s.Painter->Opacity = 0.5f; // each stroke goes halfway
    const Rgba8 blood = Rgba8::FromColor(k_Blood);
    s.E.Step(0.06f);
    EXPECT_EQ(s.At({2, 0, 0}), blood); // 0.6 of a stroke owed
    s.E.Step(0.06f);
    const int afterOne = s.At({2, 0, 0}).g;
    EXPECT_NEAR(afterOne, (blood.g + Rgba8::FromColor(k_Floor).g) / 2.0, 1.0);
    s.E.GetTime().TimeScale = 0; // paused game: no strokes
    s.E.Step(0.5f);
    EXPECT_EQ(s.At({2, 0, 0}).g, afterOne);
    s.E.GetTime().TimeScale = 1;
    s.E.Step(0.1f);
    EXPECT_GT(s.At({2, 0, 0}).g, afterOne);
}

TEST(WaterPainter, CanPaintOnPhysicsSteps) {
    HoseScene s;
    s.Painter->UpdateKind = th::WaterPainter::eUpdateKind::PhysicsStep;
    s.Painter->Rate = 0;
    const std::int64_t start = s.Blood->Solid();
    s.E.Step(0.01f); // no physics step due yet
    EXPECT_EQ(s.Blood->Solid(), start);
    s.E.Step(0.015f);
    EXPECT_LT(s.Blood->Solid(), start);
}
