#include "kit/ads/KitAdsTypes.h"

#include "kit/ads/AdsInterstitialPreview.h"
#include "kit/ads/AdsManager.h"
#include "kit/ads/MAXMediation.h"
#include "platform/assets/Reflection.h"

namespace VelmoraSDKSlim {

void RegisterKitAdsTypes() {
    auto& registry = th::TypeRegistry::Instance();
    registry.RegisterComponent<AdsManager>("AdsManager");
    registry.RegisterComponent<MAXMediation>("MAXMediation");
    registry.RegisterComponent<MAXBanner>("MAXBanner");
    registry.RegisterComponent<MAXInterstitial>("MAXInterstitial");
    registry.RegisterComponent<MAXRewardVideo>("MAXRewardVideo");
    registry.RegisterComponent<AdsInterstitialPreview>("AdsInterstitialPreview");
}

} // namespace VelmoraSDKSlim
