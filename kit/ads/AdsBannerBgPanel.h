#pragma once
// An image on the ads canvas that fills the strip behind the banner while one is up, so the game's
// interface can make room for it. It follows the ads manager's banner shown and hidden events.
#include <string>

#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace VelmoraSDKSlim {

class AdsBannerBgPanel;
using StateUpdatedListener = void(AdsBannerBgPanel* i_BannerBgPanel);

/// Main thread.
class AdsBannerBgPanel : public th::Component {
public:
    /// Raised with the panel whenever it is shown or hidden (or resized while shown). Holds one
    /// empty handler from the start.
    static inline th::Event<AdsBannerBgPanel*> StateUpdatedListeners;

    /// The background image; disabled while no banner is up.
    th::Ref<th::Image> BannerBgPanelImage;

    /// A banner is up: the image shows at the banner's height.
    void OnBannerShown(const std::string& i_PlacementId);
    void OnBannerHidden(const std::string& i_PlacementId);

    /// The panel's height in the units of the game's main canvas (m_MainCanvas).
    float MainHeight() { return GetHeight(); }
    float GetHeight() { return GetHeight(m_MainCanvas()); }
    /// The panel's height in i_MainCanvas's units: the banner's pixels divided by that canvas's scale
    /// (75 for a 150 px banner on a canvas laid out at half the screen's pixels). The panel itself is
    /// sized in the ads canvas's units, so that on any canvas scale it covers exactly the banner's
    /// pixels. 0 when a canvas or the rectangle is missing or the panel is not active in the
    /// hierarchy.
    float GetHeight(th::Canvas* i_MainCanvas) const;
    /// The game's main canvas: the first canvas in camera mode, else the first one; cached.
    th::Canvas* m_MainCanvas();
    /// The banner's height in pixels (32, 50 or 90 dp by the screen's height; an unknown density
    /// counts as 160).
    int getBannerSize() const;
    bool IsBannerShown() const { return m_IsBannerShown; }

    /// Fills what is unset: the image from the first one among the children, the rectangle from
    /// it, the ads canvas from the nearest one above.
    void OnEditorValidate();

    /// Validates, hides the image.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Follows the screen's size: a change while a banner is up resizes the panel.
    void Update() override;

    static void Reflect(th::Reflector<AdsBannerBgPanel>& r) {
        r.Field("BannerBgPanelImage", &AdsBannerBgPanel::BannerBgPanelImage)
            .Field("m_PanelRect", &AdsBannerBgPanel::m_PanelRect)
            .Field("m_AdsCanvas", &AdsBannerBgPanel::m_AdsCanvas);
    }

private:
    void updatePanelRect();
    void OnManagerBannerShown() { OnBannerShown("None"); }
    void OnManagerBannerHidden() { OnBannerHidden("None"); }
    static void NoOp(AdsBannerBgPanel*) {}
    static inline const bool s_Seeded = (StateUpdatedListeners.Add(&AdsBannerBgPanel::NoOp), true);

    th::Ref<th::RectTransform> m_PanelRect;
    th::Ref<th::Canvas> m_AdsCanvas;
    th::Ref<th::Canvas> m_MainCanvasCache;
    int m_OldWidth = 0;
    int m_Oldheight = 0;
    bool m_IsBannerShown = false;
};

} // namespace VelmoraSDKSlim
