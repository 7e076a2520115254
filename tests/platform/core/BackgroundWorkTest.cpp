#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/core/BackgroundWork.h"

namespace th {

TEST(BackgroundWork, AWakeRunsTheStepAndFinishWaitsForIt) {
    std::atomic<int> runs{0};
    BackgroundWork work([&] { ++runs; });
    work.Finish(); // nothing asked for: returns at once
    EXPECT_EQ(runs, 0);
    work.Wake();
    work.Finish();
    EXPECT_EQ(runs, 1);
    work.Wake();
    work.Finish();
    EXPECT_EQ(runs, 2);
}

TEST(BackgroundWork, WhatIsQueuedBeforeAWakeIsSeenByTheStepAndDestructionFinishesIt) {
    std::mutex mutex;
    std::vector<int> queued, done;
    {
        BackgroundWork work([&] {
            std::lock_guard lock(mutex);
            done.insert(done.end(), queued.begin(), queued.end());
            queued.clear();
        });
        for (int i = 0; i < 100; ++i) {
            {
                std::lock_guard lock(mutex);
                queued.push_back(i);
            }
            work.Wake(); // wakes during a run ask for one more
        }
    } // the last run ends before the work goes
    ASSERT_EQ(done.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(done[i], i);
}

} // namespace th
