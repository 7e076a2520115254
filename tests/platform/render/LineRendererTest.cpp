/*
 * Checks a line's point list: resizing, ignored out-of-range writes, and when the object's
 * transform enters the result.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/LineRenderer.h"

using namespace th;

TEST(LineRenderer, PointsInWorldOrLocalSpace) {
    Engine e;
    auto* line = e.CreateObject("Hose")->AddComponent<LineRenderer>();
    EXPECT_EQ(line->PositionCount(), 0);
    EXPECT_TRUE(line->WorldPositions().empty());
    line->SetPositionCount(3);
    line->SetPosition(1, {1, 2, 3});
    line->SetPosition(3, {9, 9, 9}); // out of range: ignored
    line->SetPosition(-1, {9, 9, 9});
    EXPECT_EQ(line->GetPosition(1), Vector3(1, 2, 3));
    EXPECT_EQ(line->GetPosition(2), Vector3(0));
    line->GetTransform().SetPosition({10, 0, 0});
    // In world space, moving the object leaves the point alone; in local space the same stored (1,
    // 2, 3) becomes (11, 2, 3).
    EXPECT_EQ(line->WorldPositions()[1], Vector3(1, 2, 3));
    line->UseWorldSpace = false;
    EXPECT_EQ(line->WorldPositions()[1], Vector3(11, 2, 3));
    line->SetPositionCount(1);
    EXPECT_EQ(line->PositionCount(), 1);
}
