// The framing's placement: the nearest camera position inside every half-space, a move back
// weighing more than one sideways.
#include "game/camera/CameraFraming.h"

#include <gtest/gtest.h>

using th::Vector3;
using HalfSpace = CameraFraming::HalfSpace;

namespace {
void ExpectNear(const Vector3& i_Got, const Vector3& i_Want, const char* i_Name) {
    EXPECT_NEAR(glm::distance(i_Got, i_Want), 0, 1e-4f)
        << i_Name << ": got (" << i_Got.x << ", " << i_Got.y << ", " << i_Got.z << ")";
}
} // namespace

TEST(CameraFraming, NearestPlaceInsideEveryHalfSpace) {
    const Vector3 back{0, 0, -1};
    struct Case {
        const char* Name;
        std::vector<HalfSpace> Spaces;
        Vector3 Target;
        float BackWeight;
        Vector3 Want;
    } cases[] = {
        {"inside already", {{{1, 0, 0}, 5}}, {1, 2, 3}, 4, {1, 2, 3}},
        {"one plane", {{{1, 0, 0}, 0}}, {2, 1, 0}, 4, {0, 1, 0}},
        {"a corner of two", {{{1, 0, 0}, 0}, {{0, 1, 0}, 0}}, {2, 3, 1}, 4, {0, 0, 1}},
        {"three at once", {{{1, 0, 0}, 0}, {{0, 1, 0}, 0}, {{0, 0, 1}, 0}}, {1, 1, 1}, 1, {0, 0, 0}},
        {"an inactive plane stays out", {{{1, 0, 0}, 0}, {{0, 1, 0}, 10}}, {3, 0, 0}, 4, {0, 0, 0}},
        // x + z <= 0 from (1, 0, 1): sideways costs 1, back (-z) costs 4, so most of the way is x.
        {"sideways before back", {{{1, 0, 1}, 0}}, {1, 0, 1}, 4, {1 - 1.6f, 0, 1 - 0.4f}},
        {"equal weights", {{{1, 0, 1}, 0}}, {1, 0, 1}, 1, {0, 0, 0}},
    };
    for (const Case& c : cases)
        ExpectNear(CameraFraming::Nearest(c.Target, c.Spaces, back, c.BackWeight), c.Want, c.Name);
}

// Where no place holds every half-space, the least bad one: never a jump to nowhere.
TEST(CameraFraming, NoPlaceInsideGivesTheLeastViolation) {
    const std::vector<HalfSpace> apart{{{1, 0, 0}, -1}, {{-1, 0, 0}, -1}}; // x <= -1 and x >= 1
    const Vector3 p = CameraFraming::Nearest({0, 0, 0}, apart, {0, 0, -1}, 4);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_LE(std::abs(p.x), 1.0001f);
}
