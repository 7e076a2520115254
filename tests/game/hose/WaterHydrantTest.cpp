// The hydrant hands out the hose and takes it back; the hose's line follows its points; its water
// washes blood off the floor.
#include "game/hose/WaterHydrant.h"

#include <gtest/gtest.h>

#include "game/hose/SimpleRope.h"
#include "platform/paint/ColorCounter.h"
#include "platform/paint/PaintSurface.h"
#include "platform/paint/WaterPainter.h"
#include "tests/game/support/GameWorld.h"

using namespace th;
using namespace th::test;

namespace {

class WaterHydrantTest : public GameWorld {
protected:
    void SetUp() override {
        // The managers come first, because the hydrant works with the game manager's body counts.
        Boot();
        // The hose: a root whose first child is the end (with the water), then three rope points.
        auto hose = std::make_unique<Template>();
        std::unique_ptr<GameObject> root = engine.CreateDetachedObject("Hose");
        GameObject* end = engine.CreateObject("End", root.get());
        auto* water = end->AddComponent<WaterPainter>();
        // The water paints in the physics step, so the washing test has to run enough time for
        // such steps to happen.
        water->UpdateKind = WaterPainter::eUpdateKind::PhysicsStep;
        water->BrushRadius = 0.6f;
        auto* line = root->AddComponent<LineRenderer>();
        auto* rope = root->AddComponent<SimpleRope>();
        rope->Rope = line;
        for (int i = 0; i < 3; ++i) {
            GameObject* p = engine.CreateObject("P" + std::to_string(i), root.get());
            // The points rest at z = 0, 1 and 2. A later test recognises a fresh hose by P2 being
            // back at (0, 0, 2).
            p->GetTransform().SetLocalPosition({0, 0, float(i)});
            rope->Points.emplace_back(p);
        }
        // The end is the root's first child but the rope's last point, so the drawn line finishes
        // wherever the end is attached.
        rope->Points.emplace_back(end);
        hose->SetRoot(std::move(root));
        hoseTemplate = static_cast<Template*>(&AssetDatabase::Of(engine).Add(std::move(hose)));

        GameObject* o = engine.CreateObject("Hydrant");
        // Kept inactive while its fields are filled in, so that the hydrant is first enabled with
        // its template and indicator already assigned.
        o->SetActive(false);
        o->SetTag("WaterSource");
        o->GetTransform().SetPosition({2, 0, 0});
        hydrant = o->AddComponent<WaterHydrant>();
        hydrant->RopeTemplate = hoseTemplate;
        hydrant->LEulerOffset = {30, 0, 0};
        indication = engine.CreateObject("Indication", o);
        hydrant->Indication = indication;
        o->SetActive(true);
        hand = engine.CreateObject("Hand");
        hand->GetTransform().SetPosition({0, 1, 0});
    }

    Template* hoseTemplate = nullptr;
    WaterHydrant* hydrant = nullptr;
    GameObject* indication = nullptr;
    GameObject* hand = nullptr;
};

} // namespace

TEST_F(WaterHydrantTest, TakingTheHoseTwiceReusesTheInstanceAndAReleaseMakesTheNextOneFresh) {
    hydrant->Use(hand);
    GameObject* first = hydrant->RopeInstance.Get();
    ASSERT_NE(first, nullptr);
    const Ref<GameObject> firstRef(first);
    EXPECT_EQ(first->Parent(), &hydrant->GetGameObject());
    EXPECT_EQ(hydrant->WaterHoes.Get(), first);
    ASSERT_TRUE(hydrant->WaterHoesEnd);
    EXPECT_EQ(hydrant->WaterHoesEnd->Name(), "End");
    EXPECT_EQ(hydrant->WaterHoesEnd->Parent(), hand);
    EXPECT_EQ(hydrant->WaterHoesEnd->GetTransform().LocalPosition(), Vector3(0));
    EXPECT_NEAR(std::abs(glm::dot(hydrant->WaterHoesEnd->GetTransform().LocalRotation(),
                                  QuaternionFromEuler({30, 0, 0}))),
                1, 1e-5f);

    // Again without a release: the same hose, the same end (nozzle and water) re-attached to the new
    // hand, and no rope point taken for it.
    GameObject* end = hydrant->WaterHoesEnd.Get();
    const Ref<GameObject> endRef(end);
    GameObject* other = engine.CreateObject("OtherHand");
    hydrant->Use(other);
    EXPECT_EQ(hydrant->RopeInstance.Get(), first);
    EXPECT_EQ(hydrant->WaterHoesEnd.Get(), end);
    EXPECT_EQ(end->Parent(), other);
    EXPECT_EQ(first->FindChild("P0")->Parent(), first);

    hydrant->Release();
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(end->Parent(), first) << "back in the hose, so it goes with it";
    EXPECT_EQ(other->ChildCount(), 0u);
    EXPECT_FALSE(hydrant->RopeInstance); // gone already, though freed at the end of the frame
    hydrant->Use(hand);                  // the same frame: a fresh hose from the template's rest shape
    EXPECT_NE(hydrant->RopeInstance.Get(), first);
    Step();
    EXPECT_FALSE(firstRef); // the old one was destroyed
    EXPECT_FALSE(endRef) << "and its end (the water) with it";
    ASSERT_TRUE(hydrant->RopeInstance);
    EXPECT_EQ(hydrant->RopeInstance->FindChild("P2")->GetTransform().LocalPosition(), Vector3(0, 0, 2));
}

TEST_F(WaterHydrantTest, TheIndicatorLightsAtTheLastDisposalOnly) {
    EXPECT_FALSE(indication->ActiveSelf());
    game->DeadBodies = 2;
    // One of two bodies is gone, so the indicator has to stay off; the next call makes it two of
    // two.
    game->DeadBodyDisposed();
    EXPECT_FALSE(indication->ActiveSelf());
    game->DeadBodyDisposed();
    EXPECT_TRUE(indication->ActiveSelf());
}

TEST_F(WaterHydrantTest, AHydrantEnabledAfterTheLastDisposalShowsNoIndicator) {
    game->DeadBodies = 1;
    game->DeadBodyDisposed();
    // Switching off and on runs the enabling step again, this time with the last disposal already
    // past. The indicator answers to the disposal itself and is not caught up afterwards.
    hydrant->GetGameObject().SetActive(false);
    hydrant->GetGameObject().SetActive(true);
    EXPECT_FALSE(indication->ActiveSelf());
}

TEST_F(WaterHydrantTest, TheLinePassesThroughTheRopePointsAndAnEmptyRopeDrawsNothing) {
    hydrant->Use(hand);
    Step();
    auto* rope = hydrant->RopeInstance->GetComponent<SimpleRope>();
    const LineRenderer& line = *rope->Rope;
    // Three rope points plus the end.
    ASSERT_EQ(line.PositionCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(line.GetPosition(i), rope->Points[std::size_t(i)]->GetTransform().Position()) << i;
    EXPECT_EQ(line.GetPosition(3), hand->GetTransform().Position()); // the end is in the hand

    GameObject* bare = engine.CreateObject("Bare");
    auto* empty = bare->AddComponent<SimpleRope>();
    empty->Rope = bare->AddComponent<LineRenderer>();
    // The rope was enabled when it was added, before its line was assigned. Switching the object
    // off and on lets it start again with the line in place and no points.
    bare->SetActive(false);
    bare->SetActive(true);
    Step();
    EXPECT_EQ(empty->Rope->PositionCount(), 0);
}

TEST_F(WaterHydrantTest, TheWaterWashesBloodOffTheFloorWhereItLands) {
    GameObject* floorObject = engine.CreateObject("Floor");
    auto* floor = floorObject->AddComponent<PaintSurface>();
    floor->Width = floor->Height = 64;
    // The blood takes the default colour of ColorCounter, so the counter added below recognises
    // it.
    floor->Splats.push_back({{0, 1}, 0.5f, ColorCounter().Color, 1.f});
    floor->SetResolution(64, 64);
    auto* counter = floorObject->AddComponent<ColorCounter>();
    const std::int64_t before = counter->Solid();
    // Makes sure there is blood to begin with; otherwise the zero at the end would prove nothing.
    ASSERT_GT(before, 0);
    // The steeper angle matters: at the fixture's 30 degrees the water would land about 1.73 m
    // ahead and miss part of the blood. Landing at 1 m, the brush radius of 0.6 covers the whole
    // splat of radius 0.5.
    hydrant->LEulerOffset = {45, 0, 0};
    hydrant->Use(hand); // the nozzle points 45 degrees down from 1 m up: it lands 1 m ahead, on the blood
    StepSeconds(0.5f);
    EXPECT_EQ(counter->Solid(), 0);
    // The middle of the 64 texels is 32, which is x = 0; z = 1 lies about six texels further, at
    // 38. Checking the colour shows that the floor was restored and not merely painted with
    // something the counter ignores.
    EXPECT_EQ(floor->GetTexel(32, 38), Rgba8::FromColor(floor->BaseColor)); // at (0, 1): floor again
}
