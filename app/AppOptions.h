#pragma once
// Command-line options of the tidyhand program.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Screen.h"
#include "platform/sdk/ads/AdNetworkSettings.h"

struct AppOptions {
    bool Headless = false;
    long Frames = -1;             // -1: run until quit
    std::string DataDir;          // empty: the user's XDG data folder
    std::string Assets;           // empty: the packaged assets beside the program
    std::string Scene = "Loader"; // the loading scene, which opens "Game"; empty: none (benchmarks)
    std::string Screenshot;
    std::string RemoteConfig;
    float Dpi = 0; // 0: the display's own
    int Width = 0; // --size WxH: the window's (or the headless screen's) pixels; 0: 540 x 960
    int Height = 0;
    th::ScreenInsets SafeArea; // --safe-area T,B,L,R: pixels kept clear at each edge
    int Level = 0;             // 0: resume at the highest level reached
    bool Help = false;
    bool NoSplash = false; // run as the editor does: the game scene's splash stays off

    // Recorded input, determinism and the bot.
    std::string Record;          // write every frame's input here
    std::string Replay;          // play this recording back instead of the real input
    bool PrintStateHash = false; // print the state hash at exit
    bool Autoplay = false;       // the bot plays through the platform input
    int AutoplayLevels = 0;      // --levels K: stop after K completed levels (0: play on)
    double LevelTimeLimit = 300; // game seconds the bot may spend on one level

    // The simulated ad network.
    std::string Ads;                   // the --ads text as given
    th::AdNetworkSettings AdsSettings; // parsed from it

    // Live editing.
    bool Watch = false;       // bring in edited levels, templates, configuration, scenes, remote config
    std::string Descriptions; // --level-descriptions DIR: where the level descriptions are

    // Analytics and rate-us.
    int RateUsStars = 0; // 1 to 5: open the rate-us popup with that many stars lit (previews)
};

/// Parses argv; returns an error message for a bad option, nothing on success.
std::optional<std::string> ParseAppOptions(const std::vector<std::string>& i_Args, AppOptions& o_Options);
/// The page's options: a URL query (with or without its '?'), ?name=value for each option of the
/// command line of the same name, ?name=1 (or 0) for one that takes no value; the same checks and
/// messages as ParseAppOptions.
std::optional<std::string> ParseQueryOptions(std::string_view i_Query, AppOptions& o_Options);
const char* AppUsage();
