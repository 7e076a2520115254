#include <gtest/gtest.h>

#include "platform/render/FramePacer.h"

using namespace th;

TEST(FramePacer, SleepsToEachDeadlineAndDropsABacklog) {
    double now = 0;
    std::vector<double> sleeps;
    FramePacer pacer([&] { return now; },
                     [&](double s) {
                         sleeps.push_back(s);
                         now += s;
                     });
    EXPECT_EQ(pacer.WaitForNextFrame(50), 0) << "the first frame has nothing to wait for";
    EXPECT_TRUE(sleeps.empty());
    now += 0.005; // a quick frame: the pacer waits out the rest
    EXPECT_NEAR(pacer.WaitForNextFrame(50), 0.02, 1e-9);
    EXPECT_NEAR(sleeps.back(), 0.015, 1e-9);
    now += 0.1; // a long hitch: no sleep, and no racing to catch up afterwards
    sleeps.clear();
    EXPECT_NEAR(pacer.WaitForNextFrame(50), 0.1, 1e-9);
    EXPECT_TRUE(sleeps.empty());
    now += 0.001;
    pacer.WaitForNextFrame(50);
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_NEAR(sleeps[0], 0.019, 1e-9);

    sleeps.clear();
    now += 0.001;
    EXPECT_NEAR(pacer.WaitForNextFrame(-1), 0.001, 1e-9);
    EXPECT_TRUE(sleeps.empty()) << "no target: as fast as the loop runs";
}
