/*
 * Tries names, ids and values on both sides of each service's limits. The limit functions return a
 * list of breaches, which the tests reduce to rule names, so an empty list means accepted.
 * Comparing whole lists also catches a rule reported twice or an extra one.
 */
#include "platform/sdk/analytics/AnalyticsLimits.h"

#include <gtest/gtest.h>

namespace th {
namespace {

std::vector<std::string> Rules(const std::vector<LimitBreach>& i_Breaches) {
    std::vector<std::string> out;
    for (const LimitBreach& b : i_Breaches) out.push_back(b.Rule);
    return out;
}

using Strings = std::vector<std::string>;

TEST(AnalyticsLimits, GameAnalyticsDesignEvents) {
    // An id is split at its colons and each part is checked. Five parts and 32 characters still
    // pass, six and 33 do not. The empty part in a::b breaks the length rule, and an empty id
    // counts as one empty part, so it gives one breach and not several.
    struct Case {
        std::string Id;
        Strings Rules;
    } cases[] = {
        {"LevelStarted:LevelId:3", {}},
        {"ad_show:rewardVideo:True", {}},
        {"OpenStoreURL:com.velmora.tidyhand:None", {}},
        {"a:b:c:d:e", {}},
        {"Why (not)? Yes!", {}},
        {"a:b:c:d:e:f", {"part_count"}},
        {std::string(32, 'x'), {}},
        {std::string(33, 'x'), {"part_length"}},
        {"a::b", {"part_length"}},
        {"", {"part_length"}},
        {"bad/name", {"part_characters"}},
        {"caf\xc3\xa9", {"part_characters"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Rules(AnalyticsLimits::GameAnalyticsDesign(c.Id)), c.Rules) << c.Id;
}

TEST(AnalyticsLimits, GameAnalyticsProgressionTakesThreeParts) {
    EXPECT_TRUE(AnalyticsLimits::GameAnalyticsProgression("07").empty());
    EXPECT_TRUE(AnalyticsLimits::GameAnalyticsProgression("w:s:07").empty());
    // Four parts are too many here, though a design event may have five.
    EXPECT_EQ(Rules(AnalyticsLimits::GameAnalyticsProgression("a:b:c:d")), Strings{"part_count"});
}

TEST(AnalyticsLimits, FacebookNamesParametersAndValues) {
    // Spaces, hyphens, underscores and digits are allowed in a name, and a value of exactly 100
    // characters still passes.
    EXPECT_TRUE(AnalyticsLimits::Facebook("Level Started-2_b", {{"k", std::string(100, 'v')}}).empty());
    EXPECT_EQ(Rules(AnalyticsLimits::Facebook(std::string(41, 'n'), {})), Strings{"name_length"});
    EXPECT_EQ(Rules(AnalyticsLimits::Facebook("", {})), Strings{"name_length"});
    EXPECT_EQ(Rules(AnalyticsLimits::Facebook("ad:show", {})), Strings{"name_characters"});
    EXPECT_EQ(Rules(AnalyticsLimits::Facebook("e", {{"k", std::string(101, 'v')}})), Strings{"value_length"});
    AnalyticsParams many;
    // The keys must differ, since TryAdd refuses a repeated one and the count would stay too low.
    // Integer values keep the value length rule out of the result.
    for (int i = 0; i < 26; ++i) many.TryAdd("k" + std::to_string(i), std::int64_t{i});
    EXPECT_EQ(Rules(AnalyticsLimits::Facebook("e", many)), Strings{"parameter_count"});
    // Numbers have no length limit.
    EXPECT_TRUE(AnalyticsLimits::Facebook("e", {{"k", std::int64_t{1} << 62}}).empty());
}

TEST(AnalyticsLimits, AppsFlyerNames) {
    EXPECT_TRUE(AnalyticsLimits::AppsFlyer(std::string(45, 'n')).empty());
    EXPECT_EQ(Rules(AnalyticsLimits::AppsFlyer(std::string(46, 'n'))), Strings{"name_length"});
    // One rule covers both ends: an empty name breaks it just as one of 46 characters does.
    EXPECT_EQ(Rules(AnalyticsLimits::AppsFlyer("")), Strings{"name_length"});
}

} // namespace
} // namespace th
