// URL opening: which URLs are handed out, and that the URL reaches the opener as one argument.
#include "platform/device/UrlOpener.h"
#include "platform/device/RecordingUrlOpener.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace th {
namespace {

// Checks which URLs are let through and what the started program receives. A table covers the
// scheme rule, a recording opener shows that refused URLs leave no trace in its list, and the
// remaining tests run /bin/sh through the real opener and judge it by the files the child writes.
// The child runs as a separate process, so WaitForOpeners comes before any look at those files.
TEST(UrlOpener, AllowsOnlyKnownSchemes) {
    struct Case {
        const char* Url;
        bool Allowed;
    };
    // Scheme case does not matter, but a good scheme is not enough: the last two entries are
    // refused for their control characters. The entries with a leading dash would read as options
    // to a command-line opener.
    const Case cases[] = {
        {"https://example.com/path?q=1", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"market://details?id=com.maker.tidyhand", true},
        {"itms-apps://itunes.apple.com/app/id1", true},
        {"file:///home/player/.local/share/tidyhand", true},
        {"mailto:support@example.com", true},
        {"", false},
        {"example.com", false},
        {"://nothing", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"-h", false},
        {"--help:", false},
        {"https://example.com/\nsecond line", false},
        {"https://example.com/\x1b[2J", false},
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_EQ(IUrlOpener::IsAllowedUrl(c.Url, &reason), c.Allowed) << c.Url;
        // The reason is filled exactly when the URL is refused.
        EXPECT_EQ(reason.empty(), c.Allowed) << c.Url;
    }
}

TEST(UrlOpener, RecordingOpenerRecordsAcceptedUrlsOnly) {
    RecordingUrlOpener opener;
    test::LogCapture log;
    EXPECT_TRUE(opener.OpenUrl("market://details?id=a"));
    EXPECT_FALSE(opener.OpenUrl(""));
    EXPECT_FALSE(opener.OpenUrl("javascript:x"));
    EXPECT_TRUE(opener.OpenUrl("https://b"));
    EXPECT_EQ(opener.Opened(), (std::vector<std::string>{"market://details?id=a", "https://b"}));
    // With logging compiled out there is no warning to find, so the check is dropped as well.
    if constexpr (Log::k_Compiled) { EXPECT_TRUE(log.Has(eLogLevel::Warning, {"javascript:x", "scheme"})); }
}

TEST(UrlOpener, UrlIsOneArgumentOfOneProgram) {
    test::TempDir dir;
    const auto out = dir / "argv";
    // A stand-in opener that writes its argument count and first argument; a shell would have run
    // the command substitutions and split on the separators.
    UrlOpener opener({"/bin/sh", "-c", "printf '%s\\n%s' \"$#\" \"$1\" > \"$0\"", out.string()});
    // Holds a space, quotes, separators and both forms of command substitution; if a shell parsed
    // it, the touch would create "pwned".
    const std::string url =
        "https://example.com/a b;touch \"" + (dir / "pwned").string() + "\";$(id)`id`|x&y";
    ASSERT_TRUE(opener.OpenUrl(url));
    ASSERT_TRUE(opener.WaitForOpeners());
    std::ifstream in(out);
    const std::string written{std::istreambuf_iterator<char>(in), {}};
    // After "sh -c", the first extra argument becomes $0, here the output path, and the URL
    // becomes $1. $# does not count $0, so one unsplit URL gives 1.
    EXPECT_EQ(written, "1\n" + url);
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST(UrlOpener, MissingProgramAndRefusedUrlReportFailure) {
    test::LogCapture log;
    UrlOpener missing({"/nonexistent/opener"});
    EXPECT_FALSE(missing.OpenUrl("https://example.com"));
    if constexpr (Log::k_Compiled) { EXPECT_TRUE(log.Has(eLogLevel::Warning, {"/nonexistent/opener"})); }

    test::TempDir dir;
    // This opener would create "ran" if it were started at all, so the missing file proves the
    // refusal came before any launch.
    UrlOpener opener({"/bin/sh", "-c", "touch \"$0\"", (dir / "ran").string()});
    EXPECT_FALSE(opener.OpenUrl("javascript:alert(1)"));
    EXPECT_TRUE(opener.WaitForOpeners());
    EXPECT_FALSE(std::filesystem::exists(dir / "ran"));
}

} // namespace
} // namespace th
