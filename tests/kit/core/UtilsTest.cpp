/*
 * Checks the small helpers on real engine objects and plain containers. The search test builds a
 * tree step by step and asks again after each addition that could change the answer, while the
 * container test destroys an object that is still referenced. The last test counts calls through
 * one shared counter.
 */
#include "kit/core/Utils.h"
#include "kit/core/InvokeSafe.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"

namespace {
using namespace VelmoraSDKSlim;

TEST(UtilsTest, FindDeepChildPrefersDirectChildThenDepthFirstInOrder) {
    th::Engine e;
    th::GameObject* root = e.CreateObject("Root");
    th::GameObject* a = e.CreateObject("A", root);
    th::GameObject* deepFirst = e.CreateObject("Logo", e.CreateObject("A1", a));
    th::GameObject* b = e.CreateObject("B", root);
    th::GameObject* shallowLater = e.CreateObject("Logo", b);
    // Depth first in child order: A's subtree comes before B's, although B's match is shallower.
    EXPECT_EQ(Utils::FindDeepChild(*root, "Logo"), deepFirst);
    EXPECT_EQ(Utils::FindDeepChild(*b, "Logo"), shallowLater);
    th::GameObject* direct = e.CreateObject("Logo", root);
    // Added last and inactive, yet it wins: a direct child beats any deeper match, whatever its
    // place or active state.
    direct->SetActive(false);
    EXPECT_EQ(Utils::FindDeepChild(*root, "Logo"), direct);
    EXPECT_EQ(Utils::FindDeepChild(*root, "Missing"), nullptr);
}

TEST(UtilsTest, ContainerHelpersDropEmptyEntries) {
    th::Engine e;
    th::GameObject* keep = e.CreateObject("Keep");
    th::GameObject* gone = e.CreateObject("Gone");
    std::vector<th::Ref<th::GameObject>> list{keep, nullptr, gone, keep};
    std::map<int, th::Ref<th::GameObject>> dic{{1, keep}, {2, gone}, {3, nullptr}};
    // The containers still hold references to the destroyed object, and these must be dropped just
    // like the null ones. Both entries for the living object stay, so duplicates are kept.
    e.DestroyImmediate(gone);
    Utils::ClearNullInList(list);
    Utils::ClearNullInDic(dic);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Get(), keep);
    ASSERT_EQ(dic.size(), 1u);
    EXPECT_EQ(dic.begin()->first, 1);

    std::unique_ptr<std::map<int, int>> sorted;
    // The first call creates the map behind the null pointer; the second one empties the existing
    // map.
    Utils::InitAndClearDic(sorted);
    ASSERT_TRUE(sorted);
    (*sorted)[4] = 1;
    Utils::InitAndClearDic(sorted);
    EXPECT_TRUE(sorted->empty());
}

TEST(UtilsTest, InvokeSafeRunsOnlyASetAction) {
    int runs = 0;
    std::function<void()> empty;
    std::function<void()> set = [&] { ++runs; };
    InvokeSafe(empty);
    InvokeSafe(set);
    std::function<void(int)> add = [&](int i_N) { runs += i_N; };
    InvokeSafe(add, 5);
    // 1 from the plain action and 5 from the one with an argument; the empty action adds nothing
    // and does not throw.
    EXPECT_EQ(runs, 6);
}

} // namespace
