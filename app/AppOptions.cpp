/*
 * Turns the program's arguments, or a page's URL query, into an AppOptions, or into an error
 * message for the first problem found. ParseAppOptions walks the argument list, has small helpers
 * check and convert the values, and then checks the combinations of options that no single
 * argument can settle. ParseQueryOptions does no option checks of its own beyond names and flags:
 * it rewrites the query as an argument list and hands it to ParseAppOptions, so both ways in share
 * one set of ranges and messages. The helpers report a refusal by returning false or an empty
 * optional, and the callers word the message.
 */
#include "app/AppOptions.h"

#include "platform/input/InputRecording.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

namespace {
// A whole number within [i_Min, i_Max]; one that overflows a long is refused, not saturated.
bool ParseNumber(const std::string& i_Text, long& o_Value, long i_Min = std::numeric_limits<long>::min(),
                 long i_Max = std::numeric_limits<long>::max()) {
    // strtol on an empty text converts nothing and leaves end on the terminator, which would pass
    // the test below as a 0.
    if (i_Text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a leftover ERANGE would
    // refuse a good number.
    errno = 0;
    const long v = std::strtol(i_Text.c_str(), &end, 10);
    // The whole text has to be used up: "12x" stops at the x and is refused, and "abc" stops at
    // its first character. o_Value is written only after these tests, so a caller's value survives
    // a refusal.
    if (*end != '\0' || errno == ERANGE || v < i_Min || v > i_Max) return false;
    o_Value = v;
    return true;
}

// A run of a billion frames is some 190 days at 60 frames a second.
constexpr long k_MaxFrames = 1'000'000'000;
// Whole numbers up to this limit fit a float exactly, so the cast in ParseAppOptions loses
// nothing.
constexpr long k_MaxDpi = 10'000;
constexpr long k_MaxLevel = 1'000'000; // levels to play and the level to start at
constexpr double k_MaxLevelTimeLimit = 1e7;
// Taken from the recording's own limit instead of being restated, so the two cannot drift apart.
constexpr long k_MaxScreenSide = th::InputRecording::k_MaxScreenSide;

// "WxH" (or "W,H"), each side 1 to k_MaxScreenSide pixels.
bool ParseSize(const std::string& i_Text, int& o_Width, int& o_Height) {
    // Only the first separator splits. "1125x2436" gives 1125 and 2436, while "1x2x3" leaves "2x3"
    // for the height, which ParseNumber refuses.
    const std::size_t x = i_Text.find_first_of("x,");
    long w = 0, h = 0;
    if (x == std::string::npos || !ParseNumber(i_Text.substr(0, x), w, 1, k_MaxScreenSide) ||
        !ParseNumber(i_Text.substr(x + 1), h, 1, k_MaxScreenSide))
        return false;
    // Both sides have passed by now. A bad height therefore does not leave a new width beside an
    // old height.
    o_Width = int(w), o_Height = int(h);
    return true;
}

// "T,B,L,R": four insets of 0 to k_MaxScreenSide pixels.
bool ParseInsets(const std::string& i_Text, th::ScreenInsets& o_Insets) {
    // The values are collected here first, so o_Insets changes as a whole or not at all.
    long v[4] = {};
    std::size_t from = 0;
    for (int i = 0; i < 4; ++i) {
        // The first three fields end at a comma and the fourth at the end of the text. For
        // "132,102,0,0" the ends are 3, 7, 9 and 11. With "1,2,3" the third search finds no comma
        // and the text is refused; with "1,2,3,4,5" the fourth field is "4,5", which is not a
        // number.
        const std::size_t comma = i < 3 ? i_Text.find(',', from) : i_Text.size();
        if (comma == std::string::npos ||
            !ParseNumber(i_Text.substr(from, comma - from), v[i], 0, k_MaxScreenSide))
            return false;
        from = comma + 1;
    }
    if (from != i_Text.size() + 1) return false;
    // The order is top, bottom, left, right, as --safe-area is written; the initializer goes by
    // position, so it depends on the order of the members of ScreenInsets.
    o_Insets = {int(v[0]), int(v[1]), int(v[2]), int(v[3])};
    return true;
}
} // namespace

// The ranges and defaults are written out by hand in this text. A change to one of the limits
// above, or to a default in AppOptions, needs the same change here.
const char* AppUsage() {
    return "usage: tidyhand [options]\n"
           "  --headless            run without a window: frames of 1/60 s as fast as possible\n"
           "  --frames N            stop after N frames, 0 to 1000000000 (the quit hooks run)\n"
           "  --data-dir DIR        where persistent files go (default: $XDG_DATA_HOME/tidyhand)\n"
           "  --assets DIR          the game's assets (default: share/tidyhand/assets above the program)\n"
           "  --scene NAME          scene to start (default: Loader, the loading scene, which opens Game)\n"
           "  --screenshot FILE     with --frames N, save frame N as a PNG\n"
           "  --remote-config SRC   remote configuration source: a JSON file or an http(s) URL\n"
           "  --dpi N               screen density, 1 to 10000, to stand in for a phone's (default: the\n"
           "                        display's)\n"
           "  --size WxH            the window's size in pixels, each side 1 to 16384 (default 540x960;\n"
           "                        headless: the screen's); a replay opens at its recording's size\n"
           "  --safe-area T,B,L,R   pixels the screen keeps clear at its top, bottom, left and right edges\n"
           "                        (a notch, a home bar), each 0 to 16384 (default: what the platform\n"
           "                        reports; e.g. 132,102,0,0 for a 1125x2436 phone)\n"
           "  --record FILE         write every frame's input and frame time to FILE\n"
           "  --replay FILE         play FILE's input back instead of the real input; stops at its end\n"
           "  --print-state-hash    print a hash of the game's state at exit (the same for the same\n"
           "                        input and options)\n"
           "  --autoplay            a bot plays through the touch input (headless or watchable in the\n"
           "                        window) and prints one line per completed level\n"
           "  --levels K            with --autoplay: stop after K completed levels (1 to 1000000) and\n"
           "                        exit 0\n"
           "  --level-time-limit S  with --autoplay: game seconds the bot may spend on a level before\n"
           "                        the run fails, above 0 to 10000000 (default 300)\n"
           "  --rate-us STARS       open the rate-us popup over the game with STARS (1 to 5) lit\n"
           "  --ads SETTINGS        the simulated ad network: key=value,... or a JSON file with the\n"
           "                        same keys: fill, latency, thread (network|main), load_fail,\n"
           "                        display_fail, seed, autoclose, close_after, reward_after,\n"
           "                        banner_refresh, debugger (e.g. fill=0.8,latency=1.5,autoclose=2)\n"
           "  --no-splash           start without the game scene's splash (runs as the editor would;\n"
           "                        for pictures and scripted runs)\n"
           "  --level N             start at level N (1 to 1000000) instead of the highest level reached,\n"
           "                        straight in the game scene (no loading scene, no splash)\n"
           "  --watch               live editing: an edited level description or template, configuration\n"
           "                        asset, scene or --remote-config file is brought into the running\n"
           "                        game (the level playing starts again in place); a broken edit\n"
           "                        keeps the last good version and shows its error over the game;\n"
           "                        with --autoplay the bot plays each reloaded level (docs/levels.md)\n"
           "  --level-descriptions DIR  with --watch: the level descriptions (default: tools/levels\n"
           "                        beside the assets folder)\n"
           "  --help                show this text\n"
           "       tidyhand events [--data-dir DIR] [--service NAME] [--since N] [--json] [--check]\n"
           "                        print the analytics log (tidyhand events --help)\n"
           "       tidyhand make-level [--check] [--views] [--assets DIR] DESCRIPTION...\n"
           "                        write level templates from descriptions (tidyhand make-level --help)\n";
}

// Arguments are read from left to right, and a repeated option that takes a value overwrites the
// earlier one. Options may come in any order, so rules that involve two of them wait until the
// loop is over. On an error o_Options keeps what was already stored, so the caller should not go
// on to use it.
std::optional<std::string> ParseAppOptions(const std::vector<std::string>& i_Args, AppOptions& o_Options) {
    // Scene and LevelTimeLimit start with real defaults ("Loader" and 300), so their values cannot
    // tell whether the option was given. These two flags can, even when the user names the default
    // itself.
    bool sceneGiven = false;
    bool timeLimitGiven = false;
    for (std::size_t i = 0; i < i_Args.size(); ++i) {
        const std::string& a = i_Args[i];
        // Takes the next argument as the option's value and moves i onto it, so the loop does not
        // read it as an option. It is taken whatever it looks like: in "--scene --watch" the
        // scene's name is "--watch". It returns false when the option is the last argument.
        auto value = [&](std::string& o_V) -> bool {
            if (i + 1 >= i_Args.size()) return false;
            o_V = i_Args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o_Options.Headless = true;
        } else if (a == "--help" || a == "-h") {
            o_Options.Help = true;
        } else if (a == "--frames") {
            long n = 0;
            // value(v) has to come first, since it fills the text that ParseNumber reads. 0 is
            // allowed and means no frames at all, unlike the default of -1, which sets no limit.
            if (!value(v) || !ParseNumber(v, n, 0, k_MaxFrames))
                return "--frames needs a number of frames, 0 to " + std::to_string(k_MaxFrames);
            o_Options.Frames = n;
        } else if (a == "--data-dir") {
            // The text goes straight into the option. An empty one is refused because an empty
            // DataDir already means the default folder.
            if (!value(o_Options.DataDir) || o_Options.DataDir.empty()) return "--data-dir needs a folder";
        } else if (a == "--assets") {
            if (!value(o_Options.Assets) || o_Options.Assets.empty()) return "--assets needs a folder";
        } else if (a == "--scene") {
            if (!value(o_Options.Scene) || o_Options.Scene.empty()) return "--scene needs a scene name";
            sceneGiven = true;
        } else if (a == "--screenshot") {
            if (!value(o_Options.Screenshot) || o_Options.Screenshot.empty())
                return "--screenshot needs a file name";
        } else if (a == "--remote-config") {
            if (!value(o_Options.RemoteConfig) || o_Options.RemoteConfig.empty())
                return "--remote-config needs a file or an http(s) URL";
        } else if (a == "--rate-us") {
            long n = 0;
            if (!value(v) || !ParseNumber(v, n, 1, 5)) return "--rate-us needs a number of stars, 1 to 5";
            o_Options.RateUsStars = static_cast<int>(n);
        } else if (a == "--dpi") {
            long n = 0;
            if (!value(v) || !ParseNumber(v, n, 1, k_MaxDpi))
                return "--dpi needs a screen density, 1 to " + std::to_string(k_MaxDpi);
            o_Options.Dpi = static_cast<float>(n);
        } else if (a == "--size") {
            // Width and Height are set together here, so they are either both 0 or both at least
            // 1.
            if (!value(v) || !ParseSize(v, o_Options.Width, o_Options.Height))
                return "--size needs WIDTHxHEIGHT in pixels, each 1 to " + std::to_string(k_MaxScreenSide) +
                       " (e.g. 1125x2436)";
        } else if (a == "--safe-area") {
            if (!value(v) || !ParseInsets(v, o_Options.SafeArea))
                return "--safe-area needs four pixel insets TOP,BOTTOM,LEFT,RIGHT, each 0 to " +
                       std::to_string(k_MaxScreenSide) + " (e.g. 132,102,0,0)";
        } else if (a == "--record") {
            if (!value(o_Options.Record) || o_Options.Record.empty()) return "--record needs a file name";
        } else if (a == "--replay") {
            if (!value(o_Options.Replay) || o_Options.Replay.empty())
                return "--replay needs a recording file";
        } else if (a == "--ads") {
            // No test for an empty text here, unlike the file and folder options: what counts as
            // valid is left to AdNetworkSettings::Parse.
            if (!value(o_Options.Ads)) return "--ads needs settings (key=value,...) or a JSON file";
            try {
                // Parsed at once, so a bad setting is reported like any other bad option. The
                // message is copied into the returned string before the exception goes away.
                o_Options.AdsSettings = th::AdNetworkSettings::Parse(o_Options.Ads);
            } catch (const std::invalid_argument& e) { return e.what(); }
        } else if (a == "--no-splash") {
            o_Options.NoSplash = true;
        } else if (a == "--print-state-hash") {
            o_Options.PrintStateHash = true;
        } else if (a == "--watch") {
            o_Options.Watch = true;
        } else if (a == "--level-descriptions") {
            if (!value(o_Options.Descriptions) || o_Options.Descriptions.empty())
                return "--level-descriptions needs a folder";
        } else if (a == "--autoplay") {
            o_Options.Autoplay = true;
        } else if (a == "--levels") {
            long n = 0;
            if (!value(v) || !ParseNumber(v, n, 1, k_MaxLevel))
                return "--levels needs a whole number of levels, 1 to " + std::to_string(k_MaxLevel);
            o_Options.AutoplayLevels = static_cast<int>(n);
        } else if (a == "--level-time-limit") {
            char* end = nullptr;
            // With a missing or empty value strtod is not called and end stays null, which the
            // next test checks before it looks at *end.
            const double s = value(v) && !v.empty() ? std::strtod(v.c_str(), &end) : 0;
            // Written as !(s > 0) so that "nan", which compares false with everything, is refused
            // too; "inf" fails the upper limit. "2.5" passes, and "30s" stops at the s.
            if (!end || *end != '\0' || !(s > 0) || s > k_MaxLevelTimeLimit)
                return "--level-time-limit needs a number of game seconds, above 0 to 10000000";
            o_Options.LevelTimeLimit = s;
            timeLimitGiven = true;
        } else if (a == "--level") {
            long n = 0;
            if (!value(v) || !ParseNumber(v, n, 1, k_MaxLevel))
                return "--level needs a level number, 1 to " + std::to_string(k_MaxLevel);
            o_Options.Level = static_cast<int>(n);
        } else {
            return "unknown option '" + a + "'";
        }
    }
    {
        // Checked after the loop because --size may follow --safe-area. Without --size the insets
        // are measured against the default screen. With --size 100x200, insets of 150,50,0,0 add
        // up to the full height of 200 and are refused; 150,49,0,0 leave one row and pass.
        const th::Screen defaults;
        const int w = o_Options.Width > 0 ? o_Options.Width : defaults.Width;
        const int h = o_Options.Height > 0 ? o_Options.Height : defaults.Height;
        const th::ScreenInsets& in = o_Options.SafeArea;
        if (in.Top + in.Bottom >= h || in.Left + in.Right >= w)
            return "--safe-area leaves nothing of the " + std::to_string(w) + "x" + std::to_string(h) +
                   " screen: the insets must add up to less than its height (top and bottom) and its "
                   "width (left and right)";
    }
    // This catches a missing --frames as well as --frames 0, since Frames is then -1 or 0 and
    // there is no last frame to save.
    if (!o_Options.Screenshot.empty() && o_Options.Frames < 1)
        return "--screenshot needs --frames N (N of 1 to " + std::to_string(k_MaxFrames) + ")";
    // Both names are empty by default and so equal, which is why Record must be non-empty before
    // they are compared.
    if (!o_Options.Record.empty() && o_Options.Record == o_Options.Replay)
        return "--record and --replay name the same file";
    // A level asked for by number opens straight in the game scene, past the loading scene and
    // the splash, so it can be played or pictured from the first frames.
    if (o_Options.Level > 0 && !sceneGiven) {
        // Only without --scene: a scene the user named is kept, and then the splash stays as
        // --no-splash left it.
        o_Options.Scene = "Game";
        o_Options.NoSplash = true;
    }
    if (o_Options.Autoplay && !o_Options.Replay.empty())
        return "--autoplay and --replay both drive the input: use one of them";
    // No extra flag is needed here: --levels accepts 1 or more, so anything above 0 means it was
    // given.
    if (!o_Options.Autoplay && o_Options.AutoplayLevels > 0) return "--levels needs --autoplay";
    if (!o_Options.Watch && !o_Options.Descriptions.empty()) return "--level-descriptions needs --watch";
    if (!o_Options.Autoplay && timeLimitGiven) return "--level-time-limit needs --autoplay";
    return std::nullopt;
}

namespace {
// application/x-www-form-urlencoded: '+' is a space, %XX a byte.
std::optional<std::string> Unescape(std::string_view i_Text) {
    std::string out;
    for (std::size_t i = 0; i < i_Text.size(); ++i) {
        // Each character is handled once, so a plus sign meant as such has to arrive as %2B; the
        // '+' it decodes to is not turned into a space.
        if (i_Text[i] == '+') {
            out += ' ';
        } else if (i_Text[i] != '%') {
            out += i_Text[i];
        } else {
            unsigned byte = 0;
            const char* hex = i_Text.data() + i + 1;
            // Both digits must be there: "%4" at the end of the text is refused before from_chars
            // could read past it. from_chars must also stop exactly after the second digit, so
            // "%4g" is refused, while "%41" gives the byte 0x41, an 'A'.
            if (i + 2 >= i_Text.size() || std::from_chars(hex, hex + 2, byte, 16).ptr != hex + 2)
                return std::nullopt;
            out += static_cast<char>(byte);
            // Skips the two digits; the loop's own step passes the '%'.
            i += 2;
        }
    }
    return out;
}
} // namespace

// Each name=value pair becomes "--name" and its value, so "?level=5&no-splash=1" turns into
// --level, 5, --no-splash. A problem found while translating returns before o_Options is touched.
std::optional<std::string> ParseQueryOptions(std::string_view i_Query, AppOptions& o_Options) {
    // The options that take no value on the command line; the ones that name the machine's files
    // or its terminal have no meaning in a page.
    static const std::vector<std::string> k_Flags = {"no-splash", "print-state-hash", "autoplay"};
    static const std::vector<std::string> k_NotInPage = {"headless",   "help",  "data-dir",          "assets",
                                                         "screenshot", "watch", "level-descriptions"};
    if (!i_Query.empty() && i_Query.front() == '?') i_Query.remove_prefix(1);
    std::vector<std::string> args;
    while (!i_Query.empty()) {
        const std::size_t amp = i_Query.find('&');
        // The query is cut at '&' and '=' before anything is decoded, so an escaped %26 or %3D
        // inside a value stays part of it.
        const std::string_view pair = i_Query.substr(0, amp);
        i_Query = amp == std::string_view::npos ? std::string_view() : i_Query.substr(amp + 1);
        // Empty pairs, as in "a=1&&b=2" or after a trailing '&', are passed over.
        if (pair.empty()) continue;
        // The first '=' ends the name and later ones belong to the value: "ads=fill=0.8" gives the
        // name ads and the value fill=0.8.
        const std::size_t eq = pair.find('=');
        const auto key = Unescape(pair.substr(0, eq));
        const auto value = Unescape(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
        if (!key || !value) return "?" + std::string(pair) + ": bad %-escape";
        // Compared after decoding, so a name written with escapes is matched as well.
        for (const std::string& k : k_NotInPage)
            if (*key == k) return "?" + *key + " has no meaning in the page";
        bool flag = false;
        for (const std::string& k : k_Flags) flag = flag || *key == k;
        if (flag) {
            // A flag set to 0 counts as not given; it does not undo the same flag set to 1
            // elsewhere in the query.
            if (*value == "0") continue;
            if (*value != "1" && !value->empty()) return "?" + *key + " takes 1 or 0, got '" + *value + "'";
            // The value is left out: ParseAppOptions would take the "1" for an option.
            args.push_back("--" + *key);
        } else {
            args.push_back("--" + *key);
            // Pushed even when empty, so that "scene=&level=3" reports a missing scene name
            // instead of taking "--level" as the scene.
            args.push_back(*value);
        }
    }
    return ParseAppOptions(args, o_Options);
}
