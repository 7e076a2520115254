#pragma once
// Command-line options of the tidyhand program.
#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    bool Headless = false;
    long Frames = -1;    // -1: run until quit
    std::string DataDir; // empty: the user's XDG data folder
    std::string Scene = "Game";
    std::string Screenshot;
    std::string RemoteConfig;
    float Dpi = 0; // 0: the display's own
    bool Help = false;
};

/// Parses argv; returns an error message for a bad option, nothing on success.
std::optional<std::string> ParseAppOptions(const std::vector<std::string>& i_Args, AppOptions& o_Options);
const char* AppUsage();
