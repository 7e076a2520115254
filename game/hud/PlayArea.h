#pragma once
// The part of the screen where the play shows: inside the screen's safe area, under the top HUD's
// panels and above the banner while one is up. The camera keeps what matters inside it. Screen
// pixels, origin bottom-left. Main thread only.
#include "platform/core/Ref.h"
#include "platform/ui/UiRect.h"

namespace th {
class Engine;
}
namespace VelmoraSDKSlim {
class AdsBannerBgPanel;
}

class PlayArea {
public:
    /// The play area now. Looks the HUD and the banner panel up on first use (and again once gone).
    th::UiRect Rect(const th::Engine& i_Engine);

    /// The lowest edge of the top HUD's visible panels, pixels (the screen's top without a HUD).
    static float TopHudBottom(const th::Engine& i_Engine);
    /// The top edge of the banner while one is up, pixels (0 without one). The banner panel's own
    /// rectangle on screen, and never less than the height the network draws the banner at.
    float BannerTop(const th::Engine& i_Engine);

private:
    th::Ref<const VelmoraSDKSlim::AdsBannerBgPanel> m_Banner;
    long m_BannerLookedAt = -1000;
};
