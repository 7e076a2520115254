/*
 * Pins the limits that each service's checks enforce on names, keys, values and lists. The checks
 * are static calls that take the input and return a list of breaches, where an empty list means
 * accepted. Most tests run a table of inputs, reduce the breaches to rule names through Rules and
 * compare them with the expected list. Inputs of multi-byte characters sit at and just over the
 * limits, so that counting bytes instead of characters would fail.
 */
#include "platform/sdk/analytics/AnalyticsLimits.h"

#include <gtest/gtest.h>

namespace th {
namespace {

// Keeps order and repeats, so the expected lists also fix which breach comes first and how often a
// rule is reported.
std::vector<std::string> Rules(const std::vector<LimitBreach>& i_Breaches) {
    std::vector<std::string> out;
    for (const LimitBreach& b : i_Breaches) out.push_back(b.Rule);
    return out;
}

using Strings = std::vector<std::string>;

// "é": one character, two bytes; "€": one character, three.
constexpr const char* k_E = "\xc3\xa9";
constexpr const char* k_Euro = "\xe2\x82\xac";
// Repeat(k_Euro, 5) is 5 characters but 15 bytes, which is what tells the two ways of counting
// apart.
std::string Repeat(const char* i_Text, int i_Times) {
    std::string out;
    for (int i = 0; i < i_Times; ++i) out += i_Text;
    return out;
}
// Makes a literal a std::string, so that the parameter surely holds the string type and not
// another one the value can take.
std::string Text(std::string i_S) { return i_S; }

TEST(AnalyticsLimits, CountsAndCutsCharactersNotBytes) {
    EXPECT_EQ(AnalyticsLimits::CharacterCount(""), 0u);
    EXPECT_EQ(AnalyticsLimits::CharacterCount("abc"), 3u);
    // Three two-byte characters and one of three bytes: 9 bytes, 4 characters.
    EXPECT_EQ(AnalyticsLimits::CharacterCount(Repeat(k_E, 3) + k_Euro), 4u);
    // Neither byte can occur in valid UTF-8, so there is nothing to decode.
    EXPECT_EQ(AnalyticsLimits::CharacterCount("\xff\xfe"), 2u) << "a broken byte counts as one";
    // The cut falls after 6 of the 15 bytes, on a character boundary.
    EXPECT_EQ(AnalyticsLimits::FirstCharacters(Repeat(k_Euro, 5), 2), Repeat(k_Euro, 2));
    // Asking for more than there is gives back the whole text.
    EXPECT_EQ(AnalyticsLimits::FirstCharacters("ab", 5), "ab");
    EXPECT_EQ(AnalyticsLimits::FirstCharacters("ab", 0), "");
}

// An id is split at its colons into at most five parts of 1 to 32 characters each. An empty id
// counts as one empty part, and "a::b" has an empty part in the middle, so both break part_length.
TEST(AnalyticsLimits, GameAnalyticsDesignEvents) {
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
        // Lengths are characters: 32 two-byte characters are not too long, only not allowed.
        {Repeat(k_E, 32), {"part_characters"}},
        {Repeat(k_E, 33), {"part_length", "part_characters"}},
    };
    // One part can break two rules; the length breach is then listed before the one for
    // characters.
    for (const Case& c : cases) EXPECT_EQ(Rules(AnalyticsLimits::GameAnalyticsDesign(c.Id)), c.Rules) << c.Id;
}

TEST(AnalyticsLimits, GameAnalyticsProgressionTakesThreeParts) {
    EXPECT_TRUE(AnalyticsLimits::GameAnalyticsProgression("07").empty());
    EXPECT_TRUE(AnalyticsLimits::GameAnalyticsProgression("w:s:07").empty());
    EXPECT_EQ(Rules(AnalyticsLimits::GameAnalyticsProgression("a:b:c:d")), Strings{"part_count"});
}

// Names and keys take 1 to 40 characters and string values up to 100. A space or hyphen is fine
// inside but not in first place. An empty name or key reports its length only, with no breach for
// characters.
TEST(AnalyticsLimits, FacebookNamesKeysParametersAndValues) {
    struct Case {
        std::string Name;
        AnalyticsParams Params;
        Strings Rules;
    } cases[] = {
        {"Level Started-2_b", {{"k", std::string(100, 'v')}}, {}},
        {"_private", {{"_k", Text("v")}}, {}},
        {std::string(40, 'n'), {{std::string(40, 'k'), Repeat(k_Euro, 100)}}, {}},
        {std::string(41, 'n'), {}, {"name_length"}},
        {"", {}, {"name_length"}},
        {"ad:show", {}, {"name_characters"}},
        {"-dash first", {}, {"name_characters"}},
        {Repeat(k_E, 40), {}, {"name_characters"}},
        {Repeat(k_E, 41), {}, {"name_length", "name_characters"}},
        {"e", {{"k", std::string(101, 'v')}}, {"value_length"}},
        {"e", {{"k", Repeat(k_E, 101)}}, {"value_length"}},
        {"e", {{std::string(41, 'k'), Text("v")}}, {"key_length"}},
        {"e", {{"", Text("v")}}, {"key_length"}},
        {"e", {{"a.b", Text("v")}}, {"key_characters"}},
        {"e", {{" lead", std::int64_t{1}}}, {"key_characters"}},
        {"e", {{Repeat(k_E, 3), Text("v")}}, {"key_characters"}},
        {"e", {{"k", std::int64_t{1} << 62}}, {}}, // numbers have no length limit
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rules(AnalyticsLimits::Facebook(c.Name, c.Params)), c.Rules) << c.Name;
    AnalyticsParams many;
    // The keys k0 to k25 all differ, because TryAdd would refuse a repeated one and leave the
    // count short.
    for (int i = 0; i < 26; ++i) many.TryAdd("k" + std::to_string(i), std::int64_t{i});
    EXPECT_EQ(Rules(AnalyticsLimits::Facebook("e", many)), Strings{"parameter_count"});
}

// Keys follow the same length and character rules as event parameters, but far more entries fit:
// the count breaks here at 101, against 26 for an event.
TEST(AnalyticsLimits, FacebookUserProperties) {
    struct Case {
        AnalyticsParams Properties;
        Strings Rules;
    } cases[] = {
        {{{"ConfigVersion", Text("0.1")}, {"UDID", Text("0123")}}, {}},
        {{{"k", Repeat(k_Euro, 100)}}, {}},
        {{{"k", Repeat(k_Euro, 101)}}, {"value_length"}},
        {{{"bad key!", Text("v")}}, {"key_characters"}},
        {{{std::string(41, 'k'), Text("v")}}, {"key_length"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rules(AnalyticsLimits::FacebookUserProperties(c.Properties)), c.Rules)
            << c.Properties.ToJson();
    AnalyticsParams many;
    for (int i = 0; i < 101; ++i) many.TryAdd("p" + std::to_string(i), Text("v"));
    EXPECT_EQ(Rules(AnalyticsLimits::FacebookUserProperties(many)), Strings{"property_count"});
}

TEST(AnalyticsLimits, GameAnalyticsCustomDimensionsAgainstTheirLists) {
    // The second entry is 32 characters in 64 bytes, so it passes only if characters are counted.
    const std::vector<std::string> list{"ConfigVersion_0.1", Repeat(k_E, 32)};
    EXPECT_TRUE(AnalyticsLimits::GameAnalyticsDimensionList("01", list).empty());
    // Each faulty entry gets its own breach: the first is too long, the second empty.
    EXPECT_EQ(Rules(AnalyticsLimits::GameAnalyticsDimensionList("01", {Repeat(k_E, 33), ""})),
              (Strings{"dimension_length", "dimension_length"}));
    // 21 copies of "v". Only the count is reported; repeated entries are no breach of their own.
    EXPECT_EQ(Rules(AnalyticsLimits::GameAnalyticsDimensionList("02", std::vector<std::string>(21, "v"))),
              Strings{"dimension_count"});
    EXPECT_TRUE(AnalyticsLimits::GameAnalyticsDimension("01", "ConfigVersion_0.1", list).empty());
    EXPECT_TRUE(AnalyticsLimits::GameAnalyticsDimension("01", Repeat(k_E, 32), list).empty());
    EXPECT_TRUE(AnalyticsLimits::GameAnalyticsDimension("01", "", list).empty()) << "empty: none set";
    EXPECT_EQ(Rules(AnalyticsLimits::GameAnalyticsDimension("01", "ConfigVersion_9", list)),
              Strings{"dimension_value"});
    // With an empty list no value can match, so any value that is not empty is a breach.
    EXPECT_EQ(Rules(AnalyticsLimits::GameAnalyticsDimension("01", "x", {})), Strings{"dimension_value"});
}

// Names take 1 to 45 characters, so 45 euro signs pass at 135 bytes. Each value that is not a
// string is reported separately, which gives value_type twice for Count and Share.
TEST(AnalyticsLimits, AppsFlyerNamesAndTypedValues) {
    struct Case {
        std::string Name;
        AnalyticsParams Values;
        Strings Rules;
    } cases[] = {
        {std::string(45, 'n'), {{"Place", Text("p")}}, {}},
        {Repeat(k_Euro, 45), {}, {}},
        {Repeat(k_Euro, 46), {}, {"name_length"}},
        {std::string(46, 'n'), {}, {"name_length"}},
        {"", {}, {"name_length"}},
        {"ad_banner", {{"Count", std::int64_t{3}}, {"Share", 0.5}}, {"value_type", "value_type"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rules(AnalyticsLimits::AppsFlyer(c.Name, c.Values)), c.Rules) << c.Name;
}

// Names take 1 to 1000 characters, and numbers are accepted as values here, unlike in the
// AppsFlyer check.
TEST(AnalyticsLimits, AppMetricaEvents) {
    struct Case {
        std::string Name;
        AnalyticsParams Params;
        Strings Rules;
    } cases[] = {
        {"level_start", {{"level", std::int64_t{1}}}, {}}, {Repeat(k_Euro, 1000), {}, {}},
        {Repeat(k_Euro, 1001), {}, {"name_length"}},       {"", {}, {"name_length"}},
        {"e", {{"", Text("v")}}, {"key_length"}},
    };
    // A failure prints the name's size in bytes, since the longest name would fill 3003 bytes of
    // output.
    for (const Case& c : cases)
        EXPECT_EQ(Rules(AnalyticsLimits::AppMetrica(c.Name, c.Params)), c.Rules) << c.Name.size();
}

} // namespace
} // namespace th
