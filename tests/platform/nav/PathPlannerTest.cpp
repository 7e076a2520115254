// A* on small drawn grids: around a wall through its gap, nothing out of a closed room, no cutting
// past a blocked corner, and starts and goals that sit on blocked cells.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/nav/PathPlanner.h"

using namespace th;

namespace {

// A top view, 1 m cells, '#' blocked: the last row is z = 0, so the picture reads like the floor seen
// from above with +z up.
NavGrid Map(const std::vector<std::string>& i_Rows) {
    const int h = int(i_Rows.size()), w = int(i_Rows[0].size());
    NavGrid g({0, 0}, {float(w), float(h)}, 1.f);
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x)
            if (i_Rows[r][x] == '#') g.SetBlocked({x, h - 1 - r}, true);
    return g;
}

void ExpectWalkable(const NavGrid& i_G, const NavPath& i_P) {
    for (std::size_t i = 1; i < i_P.Points.size(); ++i)
        EXPECT_TRUE(i_G.LineOfSight(i_P.Points[i - 1], i_P.Points[i]))
            << "segment " << i << " crosses a wall";
}

} // namespace

TEST(PathPlanner, GoesAroundAWallThroughItsGap) {
    const NavGrid g = Map({
        "....#.....",
        "....#.....",
        "..........", // the gap, z = 7
        "....#.....",
        "....#.....",
        "....#.....",
        "....#.....",
        "....#.....",
        "....#.....",
        "....#.....",
    });
    PathPlanner planner;
    NavPath p;
    ASSERT_TRUE(planner.FindPath(g, {1.5f, 1.5f}, {8.5f, 1.5f}, 0.1f, p)) << planner.Failure();
    EXPECT_EQ(p.Points.front(), Vector2(1.5f, 1.5f));
    EXPECT_LE(glm::length(p.Points.back() - Vector2(8.5f, 1.5f)), 0.1f);
    ExpectWalkable(g, p);
    int crossings = 0; // where the path crosses the wall's column, it is in the gap
    for (std::size_t i = 1; i < p.Points.size(); ++i) {
        const Vector2 a = p.Points[i - 1], b = p.Points[i];
        if ((a.x - 4.5f) * (b.x - 4.5f) > 0) continue;
        const float z = a.y + (b.y - a.y) * (4.5f - a.x) / (b.x - a.x);
        EXPECT_TRUE(z >= 7.f && z < 8.f) << "crosses at z " << z;
        ++crossings;
    }
    EXPECT_EQ(crossings, 1);
    EXPECT_LE(p.Points.size(), 4u) << "straightened: start, one or two corners of the gap, the goal";
    EXPECT_GT(p.Length, 2 * std::sqrt(3.f * 3.f + 5.5f * 5.5f)) << "the detour up to the gap and back";
    EXPECT_FALSE(g.LineOfSight({1.5f, 1.5f}, {8.5f, 1.5f}));
}

TEST(PathPlanner, AClosedRoomGivesNoPath) {
    const NavGrid g = Map({
        "..........",
        "..#####...",
        "..#...#...",
        "..#...#...",
        "..#####...",
        "..........",
    });
    PathPlanner planner;
    NavPath p;
    EXPECT_FALSE(planner.FindPath(g, {0.5f, 0.5f}, {4.5f, 3.5f}, 0.5f, p));
    EXPECT_EQ(planner.Failure(), "no path");
    EXPECT_TRUE(p.Points.empty());
    // From inside, the way out is closed too; a goal inside the room is fine.
    EXPECT_FALSE(planner.FindPath(g, {3.5f, 2.5f}, {9.5f, 5.5f}, 0.5f, p));
    ASSERT_TRUE(planner.FindPath(g, {3.5f, 2.5f}, {5.5f, 3.5f}, 0.1f, p));
    ExpectWalkable(g, p);
}

TEST(PathPlanner, NeverCutsPastABlockedCorner) {
    const NavGrid g = Map({
        ".#.",
        "#..",
        "...",
    });
    PathPlanner planner;
    NavPath p;
    // From the top-left pocket the only opening is diagonal, between two blocked cells.
    EXPECT_FALSE(planner.FindPath(g, {0.5f, 2.5f}, {2.5f, 0.5f}, 0.1f, p));
    EXPECT_FALSE(g.LineOfSight({0.5f, 2.5f}, {1.5f, 1.5f}));
    EXPECT_FALSE(g.LineOfSight({1.4f, 1.6f}, {0.6f, 2.4f}));
}

TEST(PathPlanner, StartsAndGoalsOnBlockedCells) {
    const NavGrid g = Map({
        "........",
        "...##...",
        "...##...",
        "........",
    });
    PathPlanner planner;
    NavPath p;
    struct Case {
        const char* What;
        Vector2 Start, Goal;
        float Reach;
        bool Found;
        const char* Failure;
    } cases[] = {
        {"goal inside a block, within reach of its side", {0.5f, 0.5f}, {4.f, 2.f}, 1.6f, true, ""},
        {"goal inside a block, reach too short", {0.5f, 0.5f}, {4.f, 2.f}, 0.5f, false, "no path"},
        {"start pushed into a block", {3.6f, 2.5f}, {7.5f, 3.5f}, 0.2f, true, ""},
        {"start already within reach", {6.5f, 0.5f}, {7.f, 0.5f}, 1.f, true, ""},
    };
    for (const Case& c : cases) {
        const bool found = planner.FindPath(g, c.Start, c.Goal, c.Reach, p);
        EXPECT_EQ(found, c.Found) << c.What;
        EXPECT_EQ(planner.Failure(), c.Failure) << c.What;
        if (!found) continue;
        EXPECT_EQ(p.Points.front(), c.Start) << c.What;
        EXPECT_LE(glm::length(p.Points.back() - c.Goal), c.Reach) << c.What;
        EXPECT_FALSE(g.IsBlocked(g.CellAt(p.Points.back()))) << c.What;
    }
    // A start with no free cell within the slack.
    NavGrid walled = Map({"#####", "#####", "#####", "....."});
    EXPECT_FALSE(planner.FindPath(walled, {2.5f, 3.5f}, {0.5f, 0.5f}, 0.1f, p, 1.f));
    EXPECT_EQ(planner.Failure(), "the start is walled in");
}

TEST(PathPlanner, TheWallPenaltyFallsOffAwayFromWalls) {
    NavGrid g({0, 0}, {20, 7}, 1.f);
    for (int x = 0; x < 20; ++x) g.SetBlocked({x, 0}, true);
    g.AddWallPenalty(2, 2.f);
    EXPECT_FLOAT_EQ(g.Penalty({5, 1}), 2.f);
    EXPECT_FLOAT_EQ(g.Penalty({5, 2}), 1.f);
    EXPECT_EQ(g.Penalty({5, 3}), 0.f);
    EXPECT_EQ(g.Penalty({5, 0}), 0.f) << "the wall itself";
}

// A wall with a car standing in its near gap: with the far gap open the path goes round by it, with
// it closed the path runs through the car, which the walker then pushes out of the way.
TEST(PathPlanner, GoesRoundSomethingPushableWhereItCanAndThroughItWhereItMust) {
    const NavObstacle car{{{3.5f, 4.5f}, {5.5f, 4.5f}, {5.5f, 5.5f}, {3.5f, 5.5f}}, 0.f, 0.f, 1.4f};
    for (const bool farGapOpen : {true, false}) {
        NavGrid g = Map({
            "..........",
            "..........",
            "..........",
            "..........",
            std::string("###..#####")
                .replace(9, 1, farGapOpen ? "." : "#"), // z = 5: the car's gap, the far gap
            "..........",
            "..........",
            "..........",
            "..........",
            "..........",
        });
        g.StampSoft(car, 0.f, 20.f);
        ASSERT_TRUE(g.IsSoft(g.CellAt({4.5f, 5.5f})));
        EXPECT_FALSE(g.IsBlocked(g.CellAt({4.5f, 5.5f})));
        EXPECT_FALSE(g.LineOfSight({4.5f, 1.5f}, {4.5f, 8.5f})) << "no shortcut through the car";
        PathPlanner planner;
        NavPath p;
        ASSERT_TRUE(planner.FindPath(g, {4.5f, 1.5f}, {4.5f, 8.5f}, 0.1f, p)) << planner.Failure();
        bool throughCar = false;
        for (Vector2 q : p.Points) throughCar = throughCar || g.IsSoft(g.CellAt(q));
        for (std::size_t i = 1; i < p.Points.size(); ++i) // no step cuts a wall
            for (float t = 0; t <= 1.f; t += 0.05f)
                EXPECT_FALSE(g.IsBlocked(g.CellAt(glm::mix(p.Points[i - 1], p.Points[i], t))));
        EXPECT_EQ(throughCar, !farGapOpen) << (farGapOpen ? "the far gap" : "the car's gap");
    }
}
