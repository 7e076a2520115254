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

// Gives the message of a refusal, or an empty text when the settings are accepted. Only
// invalid_argument is caught: another exception type escapes and fails the calling test.
std::string ErrorOf(const std::string& i_Text) {
    try {
        AdNetworkSettings::Parse(i_Text);
    } catch (const std::invalid_argument& e) { return e.what(); }
    return "";
}

TEST(AdNetworkSettings, InlineSettingsSetEachKeyAndLeaveTheRestAtTheirDefaults) {
    // The spaces at both ends and after the first comma belong to the test: they must not become
    // part of a key or a value.
    const AdNetworkSettings s =
        AdNetworkSettings::Parse(" fill=0.8, latency=1.5,thread=main,display_fail=0.1,seed=7 ");
    EXPECT_FLOAT_EQ(s.Fill, 0.8f);
    EXPECT_FLOAT_EQ(s.Latency, 1.5f);
    EXPECT_EQ(s.Thread, th::eAdNetworkThread::Main);
    EXPECT_FLOAT_EQ(s.DisplayFail, 0.1f);
    EXPECT_EQ(s.Seed, 7u);
    // Neither key was in the text, so these two show the defaults.
    EXPECT_FLOAT_EQ(s.LoadFail, 0);
    EXPECT_FLOAT_EQ(s.AutoClose, 0);
    // This list gives the keys the first one left out, and the other value of thread.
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
    EXPECT_EQ(AdNetworkSettings::Parse("").ToString(), AdNetworkSettings{}.ToString());
    // Comparing the two texts covers each setting that ToString writes, without naming the fields
    // one by one.
    EXPECT_EQ(AdNetworkSettings::Parse(all.ToString()).ToString(), all.ToString()) << "ToString parses back";
}

TEST(AdNetworkSettings, BadInlineSettingsNameWhatIsWrong) {
    struct Case {
        const char* Text;
        const char* Says;
    };
    // Says is only a fragment to be found somewhere in the message. NaN has a row of its own
    // because comparisons with it are false, so a range check alone could let it through. Empty
    // settings are tried both between two commas and after the last one.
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
        // With a start position of 0, rfind can match only at the very beginning, so this checks
        // that the message starts with the prefix.
        EXPECT_EQ(error.rfind("--ads: ", 0), 0u) << error;
    }
}

TEST(AdNetworkSettings, AJsonFileHoldsTheSameKeys) {
    th::test::TempDir dir;
    const std::string path = (dir.Path() / "ads.json").string();
    // The values use three JSON types on purpose: numbers, a text and a true/false.
    std::ofstream(path) << R"({"fill": 0.5, "thread": "main", "autoclose": 2, "debugger": true, "seed": 9})";
    const AdNetworkSettings s = AdNetworkSettings::Parse(path);
    EXPECT_FLOAT_EQ(s.Fill, 0.5f);
    EXPECT_EQ(s.Thread, th::eAdNetworkThread::Main);
    EXPECT_FLOAT_EQ(s.AutoClose, 2);
    EXPECT_TRUE(s.Debugger);
    EXPECT_EQ(s.Seed, 9u);

    const std::string bad = (dir.Path() / "bad.json").string();
    // Opening the stream empties the file, so each bad text below replaces the one before it under
    // the same path.
    std::ofstream(bad) << R"({"fill": 2})";
    // For a file, the message gives its path ahead of the setting that is wrong.
    EXPECT_NE(ErrorOf(bad).find(bad + ": fill must be from 0 to 1"), std::string::npos) << ErrorOf(bad);
    std::ofstream(bad) << R"({"fill": [1]})";
    EXPECT_NE(ErrorOf(bad).find("fill needs a number, a text or true/false"), std::string::npos)
        << ErrorOf(bad);
    // Cut off after the comma, so this fails as JSON before any setting is looked at, while the
    // array below is valid JSON of the wrong shape.
    std::ofstream(bad) << R"({"fill": 1,)";
    EXPECT_NE(ErrorOf(bad).find("is not valid JSON"), std::string::npos) << ErrorOf(bad);
    std::ofstream(bad) << R"([1, 2])";
    EXPECT_NE(ErrorOf(bad).find("must hold one JSON object"), std::string::npos) << ErrorOf(bad);
    EXPECT_NE(ErrorOf((dir.Path() / "missing.json").string()).find("cannot be opened"), std::string::npos);
    EXPECT_NE(ErrorOf("nosuchfile").find("the settings file 'nosuchfile' cannot be opened"),
              std::string::npos)
        << "a text without '=' names a file";
}

// The file and the inline form take and refuse the same settings: each row is written both ways.
TEST(AdNetworkSettings, TheFileAndTheInlineFormAcceptAndRefuseAlike) {
    struct Case {
        const char* Inline;
        const char* Json;
        const char* Says; // nullptr: accepted
    };
    th::test::TempDir dir;
    const std::string path = (dir.Path() / "ads.json").string();
    // JSON has no hexadecimal numbers, leading plus or infinity, so those rows put the value in
    // quotes. 1e400 is beyond the largest double, about 1.8e308, and must be refused, while 1e-400
    // is merely too small to represent and is accepted. 99999999999 is more than the 4294967295 a
    // 32-bit unsigned seed can hold.
    for (const Case& c :
         {Case{"latency=0x10", R"({"latency": "0x10"})", "latency needs a number, got '0x10'"},
          Case{"latency=1e400", R"({"latency": 1e400})", "1e400"},
          Case{"latency=+2", R"({"latency": "+2"})", "latency needs a number"},
          Case{"latency=inf", R"({"latency": "inf"})", "latency needs a number"},
          Case{"fill=1,fill=0", R"({"fill": 1, "fill": 0})", "setting 'fill' is given twice"},
          Case{"fill=true", R"({"fill": true})", "fill needs a number"},
          Case{"seed=99999999999", R"({"seed": 99999999999})", "seed must be a whole number"},
          Case{"debugger=true", R"({"debugger": true})", nullptr},
          Case{"debugger=0", R"({"debugger": 0})", nullptr},
          Case{"latency=2.5", R"({"latency": 2.5})", nullptr},
          Case{"latency=1e-400", R"({"latency": 1e-400})", nullptr}}) {
        std::ofstream(path, std::ios::trunc) << c.Json;
        // The same fragment has to appear in both messages, so changing the wording for one form
        // alone fails here.
        for (const std::string& text : {std::string(c.Inline), path}) {
            const std::string error = ErrorOf(text);
            if (!c.Says)
                EXPECT_EQ(error, "") << text << " (" << c.Json << ")";
            else
                EXPECT_NE(error.find(c.Says), std::string::npos)
                    << text << " (" << c.Json << ") -> " << (error.empty() ? "accepted" : error);
        }
        // Being accepted is not enough: both forms must also lead to the same settings.
        if (!c.Says) {
            EXPECT_EQ(AdNetworkSettings::Parse(path).ToString(),
                      AdNetworkSettings::Parse(c.Inline).ToString());
        }
    }
}

} // namespace
