/*
 * Checks how command-line arguments and a page's query string become an AppOptions, and which
 * message comes back when they are refused. ParseAppOptions and ParseQueryOptions fill the options
 * passed to them and return an optional error text, so EXPECT_FALSE on a call means the input was
 * accepted. Refusals are mostly tables of inputs run in a loop, comparing the start of the message
 * so that its tail may vary. Each parse gets a fresh AppOptions, so no value carries over from an
 * earlier one.
 */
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
    // An explicit --scene wins over the game scene that --level would choose, and the splash then
    // stays on.
    EXPECT_FALSE(ParseAppOptions({"--scene", "Loader", "--level", "2"}, l));
    EXPECT_EQ(l.Scene, "Loader");
    EXPECT_FALSE(l.NoSplash);

    AppOptions r;
    // Recording and replaying together is accepted with two different files;
    // RejectsBadOptionsWithAMessage has the same pair with one file, which is refused.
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
    // Read before parsing, so this is the default that 42.5 replaces below.
    EXPECT_EQ(bot.LevelTimeLimit, 300) << "five minutes of game time";
    EXPECT_FALSE(ParseAppOptions({"--autoplay", "--levels", "3", "--level-time-limit", "42.5"}, bot));
    EXPECT_TRUE(bot.Autoplay);
    EXPECT_EQ(bot.AutoplayLevels, 3);
    EXPECT_EQ(bot.LevelTimeLimit, 42.5);

    AppOptions watch;
    EXPECT_FALSE(ParseAppOptions({"--watch", "--level-descriptions", "levels"}, watch));
    EXPECT_TRUE(watch.Watch);
    EXPECT_EQ(watch.Descriptions, "levels");
}

// The bot's options: each bad value, or one without --autoplay, is refused naming the option.
TEST(AppOptions, AutoplayOptionsNameWhatIsWrong) {
    // Each row pairs arguments with the start of the expected message. A missing, zero or
    // unreadable value gives the same message, while an option without its partner names the
    // partner. "5s" shows that a number followed by other text is not cut down to 5, and "nan"
    // that a value which is no real amount is refused.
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
        {{"--level-descriptions", "tools/levels"}, "--level-descriptions needs --watch"},
        {{"--watch", "--level-descriptions"}, "--level-descriptions needs a folder"},
        {{"--autoplay", "--replay", "a.rec"}, "--autoplay and --replay both drive the input"},
    };
    for (const auto& [args, message] : bad) {
        AppOptions o;
        const auto err = ParseAppOptions(args, o);
        // Must be an ASSERT: the next line dereferences err, which is empty if the arguments were
        // accepted.
        ASSERT_TRUE(err.has_value()) << args.back();
        // rfind with position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(err->rfind(message, 0), 0u) << *err;
    }
}

// Numbers out of range are refused, naming the option, rather than saturated or wrapped.
TEST(AppOptions, NumbersOutOfRangeNameTheOption) {
    // Mixes values just past an option's own limit with values no 64-bit integer holds. 1000000001
    // still fits a 32-bit int, so only the range check can catch it. -9223372036854775809 is one
    // below the 64-bit minimum and would wrap to a large positive number.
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
    // The upper limit itself is allowed: 1000000000 passes where 1000000001 was refused above.
    EXPECT_FALSE(ParseAppOptions({"--frames", "1000000000"}, o).has_value());
    EXPECT_EQ(o.Frames, 1000000000);
}

TEST(AppOptions, RejectsBadOptionsWithAMessage) {
    // The option at fault comes first in each row, because the loop looks for args[0] in the
    // message. Rows cover a missing value, text that is no number, a value below the range, an
    // unknown option, and --screenshot given on its own.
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
        // Searches the whole message, since the name need not come first, as in "unknown option
        // '--lvel'".
        EXPECT_NE(err->find(args[0]), std::string::npos) << *err; // names the option
    }
}

// A number past its option's range is refused with the whole range, however far past it is.
TEST(AppOptions, ANumberOutOfRangeIsRefusedWithItsWholeRange) {
    // These messages are compared whole, so the limits in them are checked too. 1000001 is one
    // past the limit, 99999999999 is too big for a 32-bit int, and 1e400 is beyond the largest
    // double, about 1.8e308. The --autoplay in some rows keeps the "needs --autoplay" error from
    // coming up instead.
    for (const auto& [args, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--level", "99999999999"}, "--level needs a level number, 1 to 1000000"},
             {{"--level", "1000001"}, "--level needs a level number, 1 to 1000000"},
             {{"--autoplay", "--levels", "99999999999"},
              "--levels needs a whole number of levels, 1 to 1000000"},
             {{"--frames", "99999999999"}, "--frames needs a number of frames, 0 to 1000000000"},
             {{"--dpi", "99999999999"}, "--dpi needs a screen density, 1 to 10000"},
             {{"--rate-us", "99999999999"}, "--rate-us needs a number of stars, 1 to 5"},
             {{"--autoplay", "--level-time-limit", "1e400"},
              "--level-time-limit needs a number of game seconds, above 0 to 10000000"}}) {
        AppOptions o;
        // value_or turns a wrongly accepted input into the text "accepted", which fails the
        // comparison readably without dereferencing an empty optional.
        EXPECT_EQ(ParseAppOptions(args, o).value_or("accepted"), message);
    }
}

TEST(AppOptions, AdsSettingsAreParsedAtStartUpAndABadOneIsAnErrorNamingIt) {
    AppOptions o;
    EXPECT_FALSE(
        ParseAppOptions({"--ads", "fill=0.8,latency=1.5,thread=network,display_fail=0.1,seed=7"}, o));
    EXPECT_FLOAT_EQ(o.AdsSettings.Fill, 0.8f);
    EXPECT_EQ(o.AdsSettings.Seed, 7u);
    // A misspelt name, a value that is no number, and text without name=value, which is taken as
    // the name of a settings file. The last row needs nosuch.json to be absent from the working
    // folder.
    for (const auto& [text, says] : std::vector<std::pair<std::string, std::string>>{
             {"fil=1", "--ads: unknown setting 'fil'"},
             {"latency=soon", "--ads: latency needs a number"},
             {"nosuch.json", "--ads: the settings file 'nosuch.json' cannot be opened"}}) {
        AppOptions bad;
        const auto err = ParseAppOptions({"--ads", text}, bad);
        ASSERT_TRUE(err.has_value()) << text;
        EXPECT_EQ(err->rfind(says, 0), 0u) << *err;
    }
    AppOptions none;
    EXPECT_TRUE(ParseAppOptions({"--ads"}, none).has_value());
    // The usage text has to mention the option as well.
    EXPECT_NE(std::string(AppUsage()).find("--ads SETTINGS"), std::string::npos);
}

TEST(AppOptions, AQueryGivesTheSameOptionsWithTheSameChecks) {
    AppOptions o;
    // Names lose their leading dashes and values are percent-decoded: fill%3D1%2Clatency%3D0.2
    // becomes fill=1,latency=0.2. A name with no value, such as print-state-hash, switches its
    // flag on.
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
    // Messages starting with "--" are those of the command line; those starting with "?" belong to
    // the query form alone. An escape needs two hex digits, so %4 is too short and %zz has none.
    for (const auto& [query, says] : std::vector<std::pair<std::string, std::string>>{
             {"?level=abc", "--level needs a level number, 1 to 1000000"},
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

TEST(AppOptions, ScreenSizeAndSafeAreaParseAndABadOneNamesTheOption) {
    AppOptions o;
    // Insets are given as top, bottom, left, right: 132 + 102 leaves 2202 of the 2436 rows.
    EXPECT_FALSE(ParseAppOptions({"--size", "1125x2436", "--safe-area", "132,102,0,0"}, o));
    EXPECT_EQ(o.Width, 1125);
    EXPECT_EQ(o.Height, 2436);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(o.SafeArea, (th::ScreenInsets{132, 102, 0, 0}));
    AppOptions d;
    EXPECT_FALSE(ParseAppOptions({}, d));
    // Zero stands for no size given; a safe area is then checked against 540x960, as a row below
    // shows.
    EXPECT_EQ(d.Width, 0) << "the window's default";
    EXPECT_EQ(d.SafeArea, th::ScreenInsets{});

    // Expected is the start of the message. The last two rows use up one dimension exactly: 500 +
    // 460 = 960 rows, and 60 + 40 = 100 columns, so insets that leave zero pixels are refused too.
    struct Case {
        std::vector<std::string> Args;
        const char* Expected;
    } cases[] = {
        {{"--size"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "1125"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "0x960"}, "--size needs WIDTHxHEIGHT in pixels, each 1 to 16384"},
        {{"--size", "540x99999"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "540x960x2"}, "--size needs WIDTHxHEIGHT"},
        {{"--safe-area", "1,2,3"}, "--safe-area needs four pixel insets TOP,BOTTOM,LEFT,RIGHT"},
        {{"--safe-area", "1,2,3,4,5"}, "--safe-area needs four pixel insets"},
        {{"--safe-area", "1,-2,3,4"}, "--safe-area needs four pixel insets"},
        {{"--safe-area", "500,460,0,0"}, "--safe-area leaves nothing of the 540x960 screen"},
        {{"--size", "100x100", "--safe-area", "0,0,60,40"},
         "--safe-area leaves nothing of the 100x100 screen"},
    };
    for (const Case& c : cases) {
        AppOptions bad;
        const auto error = ParseAppOptions(c.Args, bad);
        ASSERT_TRUE(error.has_value()) << c.Args[0];
        EXPECT_EQ(error->rfind(c.Expected, 0), 0u) << *error;
    }
}
