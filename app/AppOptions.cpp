#include "app/AppOptions.h"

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
    if (i_Text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(i_Text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < i_Min || v > i_Max) return false;
    o_Value = v;
    return true;
}

// A run of a billion frames is some 190 days at 60 frames a second.
constexpr long k_MaxFrames = 1'000'000'000;
constexpr long k_MaxDpi = 10'000;
} // namespace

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
           "  --record FILE         write every frame's input and frame time to FILE\n"
           "  --replay FILE         play FILE's input back instead of the real input; stops at its end\n"
           "  --print-state-hash    print a hash of the game's state at exit (the same for the same\n"
           "                        input and options)\n"
           "  --autoplay            a bot plays through the touch input (headless or watchable in the\n"
           "                        window) and prints one line per completed level\n"
           "  --levels K            with --autoplay: stop after K completed levels and exit 0\n"
           "  --level-time-limit S  with --autoplay: game seconds the bot may spend on a level before\n"
           "                        the run fails (default 300)\n"
           "  --rate-us STARS       open the rate-us popup over the game with STARS (1 to 5) lit\n"
           "  --ads SETTINGS        the simulated ad network: key=value,... or a JSON file with the\n"
           "                        same keys: fill, latency, thread (network|main), load_fail,\n"
           "                        display_fail, seed, autoclose, close_after, reward_after,\n"
           "                        banner_refresh, debugger (e.g. fill=0.8,latency=1.5,autoclose=2)\n"
           "  --no-splash           start without the game scene's splash (runs as the editor would;\n"
           "                        for pictures and scripted runs)\n"
           "  --level N             start at level N (1 or more) instead of the highest level reached,\n"
           "                        straight in the game scene (no loading scene, no splash)\n"
           "  --help                show this text\n"
           "       tidyhand events [--data-dir DIR] [--service NAME] [--since N] [--json] [--check]\n"
           "                        print the analytics log (tidyhand events --help)\n";
}

std::optional<std::string> ParseAppOptions(const std::vector<std::string>& i_Args, AppOptions& o_Options) {
    bool sceneGiven = false;
    bool timeLimitGiven = false;
    for (std::size_t i = 0; i < i_Args.size(); ++i) {
        const std::string& a = i_Args[i];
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
            if (!value(v) || !ParseNumber(v, n, 0, k_MaxFrames))
                return "--frames needs a number of frames, 0 to " + std::to_string(k_MaxFrames);
            o_Options.Frames = n;
        } else if (a == "--data-dir") {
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
        } else if (a == "--record") {
            if (!value(o_Options.Record) || o_Options.Record.empty()) return "--record needs a file name";
        } else if (a == "--replay") {
            if (!value(o_Options.Replay) || o_Options.Replay.empty())
                return "--replay needs a recording file";
        } else if (a == "--ads") {
            if (!value(o_Options.Ads)) return "--ads needs settings (key=value,...) or a JSON file";
            try {
                o_Options.AdsSettings = th::AdNetworkSettings::Parse(o_Options.Ads);
            } catch (const std::invalid_argument& e) { return e.what(); }
        } else if (a == "--no-splash") {
            o_Options.NoSplash = true;
        } else if (a == "--print-state-hash") {
            o_Options.PrintStateHash = true;
        } else if (a == "--autoplay") {
            o_Options.Autoplay = true;
        } else if (a == "--levels") {
            long n = 0;
            if (!value(v) || !ParseNumber(v, n, 1, 1'000'000))
                return "--levels needs a whole number of levels (1 or more)";
            o_Options.AutoplayLevels = static_cast<int>(n);
        } else if (a == "--level-time-limit") {
            char* end = nullptr;
            const double s = value(v) && !v.empty() ? std::strtod(v.c_str(), &end) : 0;
            if (!end || *end != '\0' || !(s > 0) || s > 1e7)
                return "--level-time-limit needs a number of game seconds above 0";
            o_Options.LevelTimeLimit = s;
            timeLimitGiven = true;
        } else if (a == "--level") {
            long n = 0;
            if (!value(v) || !ParseNumber(v, n, 1, 1'000'000))
                return "--level needs a whole number of 1 or more";
            o_Options.Level = static_cast<int>(n);
        } else {
            return "unknown option '" + a + "'";
        }
    }
    if (!o_Options.Screenshot.empty() && o_Options.Frames < 1)
        return "--screenshot needs --frames N (N of 1 or more)";
    if (!o_Options.Record.empty() && o_Options.Record == o_Options.Replay)
        return "--record and --replay name the same file";
    // A level asked for by number opens straight in the game scene, past the loading scene and
    // the splash, so it can be played or pictured from the first frames.
    if (o_Options.Level > 0 && !sceneGiven) {
        o_Options.Scene = "Game";
        o_Options.NoSplash = true;
    }
    if (o_Options.Autoplay && !o_Options.Replay.empty())
        return "--autoplay and --replay both drive the input: use one of them";
    if (!o_Options.Autoplay && o_Options.AutoplayLevels > 0) return "--levels needs --autoplay";
    if (!o_Options.Autoplay && timeLimitGiven) return "--level-time-limit needs --autoplay";
    return std::nullopt;
}

namespace {
// application/x-www-form-urlencoded: '+' is a space, %XX a byte.
std::optional<std::string> Unescape(std::string_view i_Text) {
    std::string out;
    for (std::size_t i = 0; i < i_Text.size(); ++i) {
        if (i_Text[i] == '+') {
            out += ' ';
        } else if (i_Text[i] != '%') {
            out += i_Text[i];
        } else {
            unsigned byte = 0;
            const char* hex = i_Text.data() + i + 1;
            if (i + 2 >= i_Text.size() || std::from_chars(hex, hex + 2, byte, 16).ptr != hex + 2)
                return std::nullopt;
            out += static_cast<char>(byte);
            i += 2;
        }
    }
    return out;
}
} // namespace

std::optional<std::string> ParseQueryOptions(std::string_view i_Query, AppOptions& o_Options) {
    // The options that take no value on the command line; the ones that name the machine's files
    // or its terminal have no meaning in a page.
    static const std::vector<std::string> k_Flags = {"no-splash", "print-state-hash", "autoplay"};
    static const std::vector<std::string> k_NotInPage = {"headless", "help", "data-dir", "assets",
                                                         "screenshot"};
    if (!i_Query.empty() && i_Query.front() == '?') i_Query.remove_prefix(1);
    std::vector<std::string> args;
    while (!i_Query.empty()) {
        const std::size_t amp = i_Query.find('&');
        const std::string_view pair = i_Query.substr(0, amp);
        i_Query = amp == std::string_view::npos ? std::string_view() : i_Query.substr(amp + 1);
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        const auto key = Unescape(pair.substr(0, eq));
        const auto value = Unescape(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
        if (!key || !value) return "?" + std::string(pair) + ": bad %-escape";
        for (const std::string& k : k_NotInPage)
            if (*key == k) return "?" + *key + " has no meaning in the page";
        bool flag = false;
        for (const std::string& k : k_Flags) flag = flag || *key == k;
        if (flag) {
            if (*value == "0") continue;
            if (*value != "1" && !value->empty()) return "?" + *key + " takes 1 or 0, got '" + *value + "'";
            args.push_back("--" + *key);
        } else {
            args.push_back("--" + *key);
            args.push_back(*value);
        }
    }
    return ParseAppOptions(args, o_Options);
}
