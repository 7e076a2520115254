#include <gtest/gtest.h>

#include "app/AppOptions.h"

TEST(AppOptions, ParsesTheDocumentedOptions) {
    AppOptions o;
    EXPECT_FALSE(ParseAppOptions({"--headless", "--frames", "120", "--data-dir", "/tmp/x", "--remote-config",
                                  "https://example.invalid/rc.json", "--dpi", "480", "--level", "3"},
                                 o));
    EXPECT_TRUE(o.Headless);
    EXPECT_EQ(o.Frames, 120);
    EXPECT_EQ(o.DataDir, "/tmp/x");
    EXPECT_EQ(o.RemoteConfig, "https://example.invalid/rc.json");
    EXPECT_FLOAT_EQ(o.Dpi, 480);
    EXPECT_EQ(o.Level, 3);
    EXPECT_EQ(o.Scene, "Game"); // a level by number opens in the game scene, without the splash
    EXPECT_TRUE(o.NoSplash);
    AppOptions l;
    EXPECT_FALSE(ParseAppOptions({"--scene", "Loader", "--level", "2"}, l));
    EXPECT_EQ(l.Scene, "Loader");
    EXPECT_FALSE(l.NoSplash);

    AppOptions r;
    EXPECT_FALSE(ParseAppOptions(
        {"--record", "out.rec", "--replay", "in.rec", "--print-state-hash", "--no-splash"}, r));
    EXPECT_TRUE(r.NoSplash);
    EXPECT_EQ(r.Record, "out.rec");
    EXPECT_EQ(r.Replay, "in.rec");
    EXPECT_TRUE(r.PrintStateHash);

    AppOptions s;
    EXPECT_FALSE(ParseAppOptions({"--rate-us", "3"}, s));
    EXPECT_EQ(s.RateUsStars, 3);

    AppOptions bot;
    EXPECT_EQ(bot.LevelTimeLimit, 300) << "five minutes of game time";
    EXPECT_FALSE(ParseAppOptions({"--autoplay", "--levels", "3", "--level-time-limit", "42.5"}, bot));
    EXPECT_TRUE(bot.Autoplay);
    EXPECT_EQ(bot.AutoplayLevels, 3);
    EXPECT_EQ(bot.LevelTimeLimit, 42.5);
}

// The bot's options: each bad value, or one without --autoplay, is refused naming the option.
TEST(AppOptions, AutoplayOptionsNameWhatIsWrong) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
        {{"--autoplay", "--levels", "0"}, "--levels needs a whole number"},
        {{"--autoplay", "--levels", "two"}, "--levels needs a whole number"},
        {{"--autoplay", "--levels"}, "--levels needs a whole number"},
        {{"--autoplay", "--level-time-limit", "0"}, "--level-time-limit needs a number"},
        {{"--autoplay", "--level-time-limit", "-5"}, "--level-time-limit needs a number"},
        {{"--autoplay", "--level-time-limit", "5s"}, "--level-time-limit needs a number"},
        {{"--autoplay", "--level-time-limit", "nan"}, "--level-time-limit needs a number"},
        {{"--levels", "2"}, "--levels needs --autoplay"},
        {{"--level-time-limit", "60"}, "--level-time-limit needs --autoplay"},
        {{"--autoplay", "--replay", "a.rec"}, "--autoplay and --replay both drive the input"},
    };
    for (const auto& [args, message] : bad) {
        AppOptions o;
        const auto err = ParseAppOptions(args, o);
        ASSERT_TRUE(err.has_value()) << args.back();
        EXPECT_EQ(err->rfind(message, 0), 0u) << *err;
    }
}

// Numbers out of range are refused, naming the option, rather than saturated or wrapped.
TEST(AppOptions, NumbersOutOfRangeNameTheOption) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames", "99999999999999999999"},
        {"--frames", "1000000001"},
        {"--dpi", "-5"},
        {"--dpi", "99999999999999999999"},
        {"--rate-us", "6"},
        {"--rate-us", "-9223372036854775809"},
    };
    for (const auto& args : bad) {
        AppOptions o;
        const auto err = ParseAppOptions(args, o);
        ASSERT_TRUE(err.has_value()) << args[0] << " " << args[1];
        EXPECT_EQ(err->rfind(args[0], 0), 0u) << *err;
    }
    AppOptions o;
    EXPECT_FALSE(ParseAppOptions({"--frames", "1000000000"}, o).has_value());
    EXPECT_EQ(o.Frames, 1000000000);
}

TEST(AppOptions, RejectsBadOptionsWithAMessage) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},       {"--frames", "ten"},
        {"--frames", "-1"}, {"--data-dir"},
        {"--bogus"},        {"--screenshot", "a.png"},
        {"--dpi", "0"},     {"--record"},
        {"--replay"},       {"--record", "a.rec", "--replay", "a.rec"},
        {"--rate-us", "0"}, {"--rate-us", "6"},
        {"--level"},        {"--level", "0"},
        {"--level", "-2"},  {"--level", "1.5"},
        {"--level", "two"},
    };
    for (const auto& args : bad) {
        AppOptions o;
        const auto err = ParseAppOptions(args, o);
        ASSERT_TRUE(err.has_value()) << args[0];
        EXPECT_NE(err->find(args[0]), std::string::npos) << *err; // names the option
    }
}

TEST(AppOptions, AdsSettingsAreParsedAtStartUpAndABadOneIsAnErrorNamingIt) {
    AppOptions o;
    EXPECT_FALSE(
        ParseAppOptions({"--ads", "fill=0.8,latency=1.5,thread=network,display_fail=0.1,seed=7"}, o));
    EXPECT_FLOAT_EQ(o.AdsSettings.Fill, 0.8f);
    EXPECT_EQ(o.AdsSettings.Seed, 7u);
    for (const auto& [text, says] : std::vector<std::pair<std::string, std::string>>{
             {"fil=1", "--ads: unknown setting 'fil'"},
             {"latency=soon", "--ads: latency needs a number"},
             {"nosuch.json", "--ads: cannot read the settings file 'nosuch.json'"}}) {
        AppOptions bad;
        const auto err = ParseAppOptions({"--ads", text}, bad);
        ASSERT_TRUE(err.has_value()) << text;
        EXPECT_EQ(err->rfind(says, 0), 0u) << *err;
    }
    AppOptions none;
    EXPECT_TRUE(ParseAppOptions({"--ads"}, none).has_value());
    EXPECT_NE(std::string(AppUsage()).find("--ads SETTINGS"), std::string::npos);
}

TEST(AppOptions, AQueryGivesTheSameOptionsWithTheSameChecks) {
    AppOptions o;
    ASSERT_FALSE(ParseQueryOptions("?level=3&autoplay=1&levels=8&no-splash=0&ads=fill%3D1%2Clatency%3D0.2"
                                   "&remote-config=http%3A%2F%2F127.0.0.1%2Fr.json&print-state-hash",
                                   o));
    EXPECT_EQ(o.Level, 3);
    EXPECT_TRUE(o.Autoplay);
    EXPECT_EQ(o.AutoplayLevels, 8);
    EXPECT_TRUE(o.NoSplash); // as --level does, whatever ?no-splash=0 says
    EXPECT_FLOAT_EQ(o.AdsSettings.Fill, 1.0f);
    EXPECT_EQ(o.RemoteConfig, "http://127.0.0.1/r.json");
    EXPECT_TRUE(o.PrintStateHash);
    AppOptions empty;
    EXPECT_FALSE(ParseQueryOptions("", empty));
    EXPECT_EQ(empty.Scene, "Loader");
    for (const auto& [query, says] : std::vector<std::pair<std::string, std::string>>{
             {"?level=abc", "--level needs a whole number of 1 or more"},
             {"?levels=8", "--levels needs --autoplay"},
             {"?autoplay=yes", "?autoplay takes 1 or 0, got 'yes'"},
             {"?ads=fil%3D1", "--ads: unknown setting 'fil'"},
             {"?lvel=3", "unknown option '--lvel'"},
             {"?data-dir=/tmp", "?data-dir has no meaning in the page"},
             {"?level=%4", "?level=%4: bad %-escape"},
             {"?level=%zz", "?level=%zz: bad %-escape"}}) {
        AppOptions bad;
        const auto err = ParseQueryOptions(query, bad);
        ASSERT_TRUE(err.has_value()) << query;
        EXPECT_EQ(err->rfind(says, 0), 0u) << *err;
    }
}
