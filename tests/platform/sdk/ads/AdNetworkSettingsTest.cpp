// The --ads settings: inline key=value lists and JSON files, and a clear error naming whatever is
// wrong.
#include "platform/sdk/ads/AdNetworkSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/support/TempDir.h"

namespace {

using th::AdNetworkSettings;

// Gives the message of the refusal, or an empty text when the settings are accepted. Searching an
// empty text for a reason finds nothing, so a wrong setting that gets through fails the tests
// below. Exceptions of another type are not caught and fail the test too.
std::string ErrorOf(const std::string& i_Text) {
    try {
        AdNetworkSettings::Parse(i_Text);
    } catch (const std::invalid_argument& e) { return e.what(); }
    return "";
}

TEST(AdNetworkSettings, InlineSettingsSetEachKeyAndLeaveTheRestAtTheirDefaults) {
    const AdNetworkSettings s =
        AdNetworkSettings::Parse(" fill=0.8, latency=1.5,thread=main,display_fail=0.1,seed=7 ");
    EXPECT_FLOAT_EQ(s.Fill, 0.8f);
    EXPECT_FLOAT_EQ(s.Latency, 1.5f);
    EXPECT_EQ(s.Thread, th::eAdNetworkThread::Main);
    EXPECT_FLOAT_EQ(s.DisplayFail, 0.1f);
    EXPECT_EQ(s.Seed, 7u);
    // These two keys are not in the text, so they show the defaults.
    EXPECT_FLOAT_EQ(s.LoadFail, 0);
    EXPECT_FLOAT_EQ(s.AutoClose, 0);
    const AdNetworkSettings all =
        AdNetworkSettings::Parse("load_fail=0.25,autoclose=2,close_after=1,reward_after=4,banner_refresh=0,"
                                 "debugger=true,thread=network");
    EXPECT_FLOAT_EQ(all.LoadFail, 0.25f);
    EXPECT_FLOAT_EQ(all.AutoClose, 2);
    EXPECT_FLOAT_EQ(all.CloseAfter, 1);
    EXPECT_FLOAT_EQ(all.RewardAfter, 4);
    EXPECT_FLOAT_EQ(all.BannerRefresh, 0);
    EXPECT_TRUE(all.Debugger);
    EXPECT_EQ(all.Thread, th::eAdNetworkThread::Network);
    // Comparing the texts compares the settings without an equality operator. An empty text as a
    // whole means all defaults, while an empty entry between or after commas is refused in the
    // next test.
    EXPECT_EQ(AdNetworkSettings::Parse("").ToString(), AdNetworkSettings{}.ToString());
    EXPECT_EQ(AdNetworkSettings::Parse(all.ToString()).ToString(), all.ToString()) << "ToString parses back";
}

TEST(AdNetworkSettings, BadInlineSettingsNameWhatIsWrong) {
    struct Case {
        const char* Text;
        const char* Says;
    };
    // Each text breaks one rule. A value that cannot be read and one out of range get different
    // messages, as with fill=abc and fill=1.5. The text nan needs its own case because the
    // standard float parsers accept it, and a range check written with < and > would let it
    // through.
    for (const Case& c :
         {Case{"fil=1", "unknown setting 'fil' (known: fill,"},
          Case{"fill=abc", "fill needs a number, got 'abc'"},
          Case{"fill=1.5", "fill must be from 0 to 1, got '1.5'"},
          Case{"latency=-1", "latency must be seconds"}, Case{"latency=nan", "latency needs a number"},
          Case{"thread=gpu", "thread must be 'network' or 'main'"},
          Case{"seed=1.5", "seed must be a whole number"}, Case{"debugger=maybe", "debugger needs 1 or 0"},
          Case{"fill=1,,seed=2", "empty setting"}, Case{"fill=1,", "empty setting"},
          Case{"fill=1,seed", "setting 'seed' needs a value"}, Case{"=3,fill=1", "has no name"},
          Case{"fill=1,fill=0", "setting 'fill' is given twice"}}) {
        const std::string error = ErrorOf(c.Text);
        EXPECT_NE(error.find(c.Says), std::string::npos) << c.Text << " -> " << error;
        // rfind from position 0 can match only at the very start, so this checks for a prefix. It
        // also fails on the empty text of an accepted setting.
        EXPECT_EQ(error.rfind("--ads: ", 0), 0u) << error;
    }
}

TEST(AdNetworkSettings, AJsonFileHoldsTheSameKeys) {
    th::test::TempDir dir;
    const std::string path = (dir.Path() / "ads.json").string();
    // The values keep their JSON types here: numbers, a text and a boolean all reach the same
    // settings as the inline form.
    std::ofstream(path) << R"({"fill": 0.5, "thread": "main", "autoclose": 2, "debugger": true, "seed": 9})";
    const AdNetworkSettings s = AdNetworkSettings::Parse(path);
    EXPECT_FLOAT_EQ(s.Fill, 0.5f);
    EXPECT_EQ(s.Thread, th::eAdNetworkThread::Main);
    EXPECT_FLOAT_EQ(s.AutoClose, 2);
    EXPECT_TRUE(s.Debugger);
    EXPECT_EQ(s.Seed, 9u);

    const std::string bad = (dir.Path() / "bad.json").string();
    std::ofstream(bad) << R"({"fill": 2})";
    // For a file the message puts its path before the same range error that inline settings give.
    EXPECT_NE(ErrorOf(bad).find(bad + ": fill must be from 0 to 1"), std::string::npos) << ErrorOf(bad);
    // Opening the stream again empties the file, so each case replaces the one before and the path
    // stays the same.
    std::ofstream(bad) << R"({"fill": [1]})";
    EXPECT_NE(ErrorOf(bad).find("fill needs a number, a text or true/false"), std::string::npos)
        << ErrorOf(bad);
    std::ofstream(bad) << R"({"fill": 1,)";
    EXPECT_NE(ErrorOf(bad).find("is not valid JSON"), std::string::npos) << ErrorOf(bad);
    // This is valid JSON, so it passes the parser and must be refused for its shape instead.
    std::ofstream(bad) << R"([1, 2])";
    EXPECT_NE(ErrorOf(bad).find("must hold one JSON object"), std::string::npos) << ErrorOf(bad);
    EXPECT_NE(ErrorOf((dir.Path() / "missing.json").string()).find("cannot read the settings file"),
              std::string::npos);
    EXPECT_NE(ErrorOf("nosuchfile").find("cannot read the settings file 'nosuchfile'"), std::string::npos)
        << "a text without '=' names a file";
}

} // namespace
