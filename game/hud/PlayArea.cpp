/*
 * Works out the part of the screen, in pixels with y counted upwards, that is left free for play.
 * Rect starts from the safe area and narrows it from below by the banner and from above by the
 * HUD's top panels. When its element is missing or hidden, each helper returns a value that
 * narrows nothing: 0 for the banner, the screen height for the HUD.
 */
#include "game/hud/PlayArea.h"

#include <algorithm>

#include "game/hud/UIManager.h"
#include "kit/ads/AdsBannerBgPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/sdk/ads/BannerSize.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace {
// A scene without a banner panel is looked at again after this many frames, not every frame.
constexpr long k_BannerLookFrames = 30;
} // namespace

float PlayArea::TopHudBottom(const th::Engine& i_Engine) {
    const th::Screen* screen = i_Engine.FindSystem<th::Screen>();
    const float height = float(screen ? screen->Height : th::Screen().Height);
    const UIManager* hud = UIManager::Instance();
    const th::GameObject* top = hud ? hud->TopUICanvas.Get() : nullptr;
    float bottom = height;
    if (!top || !top->ActiveInHierarchy()) return bottom;
    // The lowest bottom edge wins: on a screen 2000 high, a panel from 1800 to 1900 has its centre
    // above 1000 and brings the result down to 1800.
    for (const th::Graphic* g : top->GetComponentsInChildren<th::Graphic>()) {
        if (!g->Enabled() || g->Colour.a <= 0) continue;
        const th::RectTransform* rect = g->GetGameObject().GetComponent<th::RectTransform>();
        if (!rect) continue;
        const th::UiRect r = rect->ScreenRect();
        // Only panels along the top edge: a label that sits low on the screen is not a bar.
        if (r.Center().y > height * 0.5f) bottom = std::min(bottom, r.Y);
    }
    return bottom;
}

float PlayArea::BannerTop(const th::Engine& i_Engine) {
    const long frame = i_Engine.GetTime().FrameCount;
    // Only misses are spaced out: a look at frame 100 that finds nothing is repeated at frame 130.
    if (!m_Banner && frame - m_BannerLookedAt >= k_BannerLookFrames) {
        m_BannerLookedAt = frame;
        m_Banner = i_Engine.FindObjectOfType<VelmoraSDKSlim::AdsBannerBgPanel>();
    }
    const VelmoraSDKSlim::AdsBannerBgPanel* panel = m_Banner.Get();
    if (!panel || !panel->IsBannerShown() || !panel->GetGameObject().ActiveInHierarchy()) return 0;
    float top = 0;
    // The panel's rectangle in pixels, whatever units its height is kept in.
    if (const th::Image* image = panel->BannerBgPanelImage.Get())
        if (const th::RectTransform* rect = image->GetGameObject().GetComponent<th::RectTransform>())
            top = rect->ScreenRect().Max().y;
    const th::Screen* screen = i_Engine.FindSystem<th::Screen>();
    const th::Screen s = screen ? *screen : th::Screen();
    // Without an image or its RectTransform, top is still 0 and the banner's own height counts.
    return std::max(top, float(th::BannerSize::HeightPixels(s.Height, s.Dpi)));
}

th::UiRect PlayArea::Rect(const th::Engine& i_Engine) {
    const th::Screen* screen = i_Engine.FindSystem<th::Screen>();
    const th::Screen s = screen ? *screen : th::Screen();
    const float left = float(s.SafeArea.Left), right = float(s.Width - s.SafeArea.Right);
    const float bottom = std::max(float(s.SafeArea.Bottom), BannerTop(i_Engine));
    const float top = std::min(float(s.Height - s.SafeArea.Top), TopHudBottom(i_Engine));
    // Clamped so that crossing edges, say bottom 300 and top 250, give a height of 0 and not -50.
    return {left, bottom, std::max(0.f, right - left), std::max(0.f, top - bottom)};
}
