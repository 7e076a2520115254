#include "kit/engagement/RateUsPopupSchema.h"

#include "kit/engagement/RateUsSprites.h"

namespace VelmoraSDKSlim {

RateUsPopupSchema::RateUsPopupSchema()
    : PanelBg(RateUsSprites::RoundedRect({1, 1, 1, 1}, 96, 96, 28)),
      TitleBg(RateUsSprites::RoundedRect({0.16f, 0.55f, 0.93f, 1}, 96, 64, 24)),
      StarOn(RateUsSprites::Star({1.f, 0.78f, 0.1f, 1})),
      StarOff(RateUsSprites::Star({0.78f, 0.8f, 0.84f, 1})),
      YesButtonBg(RateUsSprites::RoundedRect({0.2f, 0.72f, 0.35f, 1}, 96, 64, 28)),
      Rays(RateUsSprites::Rays({1.f, 0.9f, 0.5f, 0.35f})) {}

} // namespace VelmoraSDKSlim
