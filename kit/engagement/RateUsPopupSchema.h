#pragma once
#include <memory>

#include "platform/assets/Asset.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace VelmoraSDKSlim {

/// One look of the rate-us popup (a configuration asset). A star is lit when its image shows StarOn
/// and dark when it shows StarOff. Data files give the colours; the pictures are drawn in code the
/// first time the popup uses the schema (not while the game starts: drawing them takes milliseconds
/// and the popup shows at the end of a level). Main thread.
class RateUsPopupSchema : public th::Asset {
public:
    /// Draws the pictures, once; the sprite members are empty until then.
    void DrawPictures();

    std::shared_ptr<const th::Image2D> PanelBg;
    std::shared_ptr<const th::Image2D> TitleBg;
    th::Color TitleTextColor{1, 1, 1, 1};
    std::shared_ptr<const th::Image2D> StarOn;
    std::shared_ptr<const th::Image2D> StarOff;
    std::shared_ptr<const th::Image2D> YesButtonBg;
    th::Color YesButtonTextColor{1, 1, 1, 1};
    /// The picture behind the panel that the rays tween pulses.
    std::shared_ptr<const th::Image2D> Rays;

    static void Reflect(th::Reflector<RateUsPopupSchema>& r) {
        r.Field("TitleTextColor", &RateUsPopupSchema::TitleTextColor)
            .Field("YesButtonTextColor", &RateUsPopupSchema::YesButtonTextColor);
    }
};

} // namespace VelmoraSDKSlim
