#include "kit/core/ReentrantSpinLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {
using VelmoraSDKSlim::ReentrantSpinLock;

TEST(ReentrantSpinLockTest, OwnerReentersAndOthersWaitUntilTheLastLevelIsReleased) {
    ReentrantSpinLock lock;
    lock.lock();
    lock.lock();
    EXPECT_TRUE(lock.try_lock());
    EXPECT_TRUE(lock.HeldByThisThread());
    auto otherGets = [&] {
        bool got = false;
        std::thread([&] {
            got = lock.try_lock();
            if (got) lock.unlock();
        }).join();
        return got;
    };
    EXPECT_FALSE(otherGets());
    lock.unlock();
    lock.unlock();
    EXPECT_FALSE(otherGets()); // one level still held
    lock.unlock();
    EXPECT_FALSE(lock.HeldByThisThread());
    EXPECT_TRUE(otherGets());
}

// Spin budgets of none (waiters go straight to sleep) and the default: a plain counter guarded by the
// lock, taken two levels deep, ends exact; the thread sanitizer sees any gap in the exclusion.
class ReentrantSpinLockContention : public ::testing::TestWithParam<int> {};

TEST_P(ReentrantSpinLockContention, ThreadsTakingItNestedNeverOverlap) {
    constexpr int k_Threads = 8;
    constexpr int k_Rounds = 5000;
    ReentrantSpinLock lock(GetParam());
    long counter = 0;
    int inside = 0, overlaps = 0;
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < k_Threads; ++t)
        threads.emplace_back([&] {
            ready.fetch_add(1);
            while (ready.load() < k_Threads) {}
            for (int i = 0; i < k_Rounds; ++i) {
                std::lock_guard outer(lock);
                if (++inside != 1) ++overlaps;
                {
                    std::lock_guard inner(lock);
                    ++counter;
                }
                --inside;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, static_cast<long>(k_Threads) * k_Rounds);
    EXPECT_EQ(overlaps, 0);
}

INSTANTIATE_TEST_SUITE_P(SpinBudgets, ReentrantSpinLockContention,
                         ::testing::Values(0, ReentrantSpinLock::k_DefaultSpins));

} // namespace
