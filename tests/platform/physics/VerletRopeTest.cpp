#include "platform/physics/VerletRope.h"

#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

using namespace th;
using namespace th::test;

namespace {

struct RopeScene {
    Engine e;
    std::vector<GameObject*> nodes;
    VerletRope* rope = nullptr;

    // i_Count nodes in a straight line from i_From to i_To.
    RopeScene(int i_Count, Vector3 i_From, Vector3 i_To) {
        GameObject* host = e.CreateObject("Rope");
        for (int i = 0; i < i_Count; ++i) {
            float t = i_Count > 1 ? float(i) / float(i_Count - 1) : 0.f;
            nodes.push_back(Spawn(e, "P" + std::to_string(i), glm::mix(i_From, i_To, t)));
        }
        rope = host->AddComponent<VerletRope>();
        for (GameObject* n : nodes) rope->Points.emplace_back(n);
        rope->SegmentLength = 0.5f;
        rope->ResetState();
    }
    Vector3 At(int i) const { return nodes[std::size_t(i)]->GetTransform().Position(); }
    float Length() const {
        float l = 0;
        for (std::size_t i = 0; i + 1 < nodes.size(); ++i) l += glm::distance(At(int(i)), At(int(i + 1)));
        return l;
    }
};

} // namespace

TEST(VerletRope, PinnedAtBothEndsItSagsBetweenThemAndRestsOnTheFloor) {
    // 10 segments of 0.5 m between pins 2 m apart at 1 m height: more rope than span.
    RopeScene s(11, {0, 1, 0}, {2, 1, 0});
    RunFor(s.e, 3.f);
    EXPECT_EQ(s.At(0), Vector3(0, 1, 0));
    EXPECT_EQ(s.At(10), Vector3(2, 1, 0));
    float lowest = 10;
    for (int i = 1; i < 10; ++i) {
        lowest = std::min(lowest, s.At(i).y);
        EXPECT_GE(s.At(i).y, s.rope->FloorHeight + s.rope->Radius - 1e-4f) << i;
    }
    EXPECT_LT(lowest, 0.1f); // 5 m of hose between pins 2 m apart lies on the floor
    EXPECT_NEAR(s.Length(), 5.f, 0.25f);
}

TEST(VerletRope, PullingAPinFartherThanTheRopeLetsItPayOut) {
    RopeScene s(6, {0, 0.5f, 0}, {1, 0.5f, 0});
    RunFor(s.e, 0.5f);
    // The held end walks 12 m away at 5 m/s: more than the rope's 2.5 m.
    for (int i = 0; i < 120; ++i) {
        s.nodes.back()->GetTransform().SetPosition(Vector3(1 + 0.1f * float(i + 1), 0.5f, 0));
        s.e.Step(k_Step);
        for (int k = 0; k < 6; ++k) ASSERT_FALSE(glm::any(glm::isnan(s.At(k)))) << k;
    }
    EXPECT_NEAR(s.At(5).x, 13.f, 1e-4f);
    EXPECT_GT(s.rope->CurrentSegmentLength(), 12.f / 5.f);
    for (int i = 1; i < 5; ++i) {
        EXPECT_GT(s.At(i).x, s.At(i - 1).x - 0.01f) << i; // in order from one end to the other
        EXPECT_LT(glm::distance(s.At(i), s.At(i - 1)), s.rope->CurrentSegmentLength() * 1.05f) << i;
    }
}

TEST(VerletRope, AFreeEndFallsAndTooFewPointsDoNothing) {
    RopeScene s(5, {0, 2, 0}, {2, 2, 0});
    s.rope->PinLast = false;
    RunFor(s.e, 3.f);
    EXPECT_EQ(s.At(0), Vector3(0, 2, 0));
    EXPECT_LT(s.At(4).y, 0.5f);
    EXPECT_NEAR(glm::distance(s.At(3), s.At(4)), 0.5f, 0.05f);

    RopeScene one(1, {0, 1, 0}, {0, 1, 0});
    RunFor(one.e, 0.2f);
    EXPECT_EQ(one.At(0), Vector3(0, 1, 0));
}
