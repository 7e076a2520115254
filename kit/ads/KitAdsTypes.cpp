/*
 * Enters the ads components in the shared type registry, each under a string equal to its class
 * name. The manager goes first, then each adapter followed by its banner, interstitial and
 * rewarded-video units, then the screens and helpers. The MAX and ironSource unit classes arrive
 * through their mediation headers, which include them.
 */
#include "kit/ads/KitAdsTypes.h"

#include "kit/ads/AdsBannerBgPanel.h"
#include "kit/ads/AdsDebugButtons.h"
#include "kit/ads/AdsInterstitialPreview.h"
#include "kit/ads/AdsManager.h"
#include "kit/ads/AdsScreensDummy.h"
#include "kit/ads/BannerHelpManager.h"
#include "kit/ads/IronSourceMediation.h"
#include "kit/ads/MAXMediation.h"
#include "kit/ads/TovanMediation.h"
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

void RegisterKitAdsTypes() {
    auto& registry = th::TypeRegistry::Instance();
    // The name is a literal, not derived from the template argument, so renaming a class leaves
    // its registered name as it was.
    registry.RegisterComponent<AdsManager>("AdsManager");
    registry.RegisterComponent<MAXMediation>("MAXMediation");
    registry.RegisterComponent<MAXBanner>("MAXBanner");
    registry.RegisterComponent<MAXInterstitial>("MAXInterstitial");
    registry.RegisterComponent<MAXRewardVideo>("MAXRewardVideo");
    // Registered like the other adapters, although its units load and show nothing.
    registry.RegisterComponent<IronSourceMediation>("IronSourceMediation");
    registry.RegisterComponent<IronSourceBanner>("IronSourceBanner");
    registry.RegisterComponent<IronSourceInterstitial>("IronSourceInterstitial");
    registry.RegisterComponent<IronSourceRewardVideo>("IronSourceRewardVideo");
    registry.RegisterComponent<TovanMediation>("TovanMediation");
    registry.RegisterComponent<TovanBanner>("TovanBanner");
    registry.RegisterComponent<TovanInterstitial>("TovanInterstitial");
    registry.RegisterComponent<TovanRewardVideo>("TovanRewardVideo");
    registry.RegisterComponent<AdsInterstitialPreview>("AdsInterstitialPreview");
    registry.RegisterComponent<AdsBannerBgPanel>("AdsBannerBgPanel");
    registry.RegisterComponent<BannerHelpManager>("BannerHelpManager");
    registry.RegisterComponent<AdsDebugButtons>("AdsDebugButtons");
    registry.RegisterComponent<AdsScreensDummy>("AdsScreensDummy");
}

} // namespace VelmoraSDKSlim
