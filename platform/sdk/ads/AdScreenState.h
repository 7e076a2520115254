#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/sdk/ads/AdUnitStatus.h"
#include "platform/sdk/ads/eMaxBannerPosition.h"

namespace th {

/// What the simulated network has on screen at one moment, for its test-ad views.
struct AdScreenState {
    struct Banner {
        std::string AdUnitId;
        std::string Placement;
        eMaxBannerPosition Position = eMaxBannerPosition::BottomCenter;
        Color Background = Color::White();
        int Creative = 0; // which ad; a refresh shows the next one
    };
    struct Fullscreen {
        eAdFormat Format = eAdFormat::Interstitial;
        std::string AdUnitId;
        std::string Placement;
        int Creative = 0;
        float SecondsShown = 0;
        bool CanClose = false; // the close button shows
        float CloseIn = 0;     // interstitial: seconds left until it does
        float RewardIn = 0;    // rewarded: seconds left to the reward
        bool Rewarded = false; // rewarded: the reward was earned
    };

    std::vector<Banner> Banners;
    bool HasFullscreen = false;
    Fullscreen Ad;
    bool Debugger = false;
    // The debugger's listing, filled only while it shows.
    bool Started = false;
    std::string SdkKeyShown; // masked
    std::string Settings;
    std::vector<AdUnitStatus> Units;
};

} // namespace th
