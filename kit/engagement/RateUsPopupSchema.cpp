#include "kit/engagement/RateUsPopupSchema.h"

#include "kit/engagement/RateUsSprites.h"

namespace VelmoraSDKSlim {

void RateUsPopupSchema::DrawPictures() {
    if (StarOn) return;
    // Drawn at the size the popup shows them, so the corners stay round.
    PanelBg = RateUsSprites::RoundedRect({1, 1, 1, 1}, 600, 560, 36);
    TitleBg = RateUsSprites::RoundedRect({0.16f, 0.55f, 0.93f, 1}, 600, 120, 36);
    StarOn = RateUsSprites::Star({1.f, 0.78f, 0.1f, 1});
    StarOff = RateUsSprites::Star({0.78f, 0.8f, 0.84f, 1});
    YesButtonBg = RateUsSprites::RoundedRect({0.2f, 0.72f, 0.35f, 1}, 400, 90, 45);
    Rays = RateUsSprites::Rays({1.f, 0.9f, 0.5f, 0.35f});
}

} // namespace VelmoraSDKSlim
