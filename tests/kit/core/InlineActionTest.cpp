#include "kit/core/InlineAction.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace {
using VelmoraSDKSlim::InlineAction;

// A capture that counts its live copies and its calls, padded to choose inline or heap storage.
template <std::size_t N> struct Tracked {
    int* Live;
    int* Calls;
    std::array<char, N> Pad{};
    Tracked(int* i_Live, int* i_Calls) : Live(i_Live), Calls(i_Calls) { ++*Live; }
    Tracked(const Tracked& i_O) : Live(i_O.Live), Calls(i_O.Calls), Pad(i_O.Pad) { ++*Live; }
    Tracked(Tracked&& i_O) noexcept : Live(i_O.Live), Calls(i_O.Calls), Pad(i_O.Pad) { ++*Live; }
    ~Tracked() { --*Live; }
    void operator()() { ++*Calls; }
};

template <class T> class InlineActionTest : public ::testing::Test {};
using Sizes = ::testing::Types<Tracked<8>, Tracked<InlineAction::k_InlineBytes * 2>>;
TYPED_TEST_SUITE(InlineActionTest, Sizes);

// Moves hand the one callable on, the moved-from action is empty, and every capture is destroyed
// exactly once whether it sits inline or on the heap.
TYPED_TEST(InlineActionTest, MovesKeepOneLiveCallableAndDestroyItOnce) {
    int live = 0, calls = 0;
    {
        InlineAction a(TypeParam(&live, &calls));
        EXPECT_EQ(live, 1);
        InlineAction b(std::move(a));
        EXPECT_FALSE(a); // NOLINT: moved-from state is part of the contract
        a();             // an empty action does nothing
        b();
        EXPECT_EQ(calls, 1);

        InlineAction c(TypeParam(&live, &calls));
        EXPECT_EQ(live, 2);
        c = std::move(b); // c's own callable goes first
        EXPECT_EQ(live, 1);
        c();
        EXPECT_EQ(calls, 2);
        InlineAction& alias = c; // self-move through an alias, as a container shuffle can do
        c = std::move(alias);
        EXPECT_TRUE(c);
        c.Reset();
        EXPECT_EQ(live, 0);
        c.Reset();
    }
    EXPECT_EQ(live, 0);
    { InlineAction scoped(TypeParam(&live, &calls)); }
    EXPECT_EQ(live, 0);
}

} // namespace
