#pragma once
// The ironSource adapter: the mediation contract with no network side. It starts nothing, loads
// nothing and shows nothing; its units only translate ironSource's notifications into holder
// events. The ads manager does not bind to it.
#include <functional>
#include <memory>

#include "kit/ads/IronSourceBanner.h"
#include "kit/ads/IronSourceInterstitial.h"
#include "kit/ads/IronSourceRewardVideo.h"
#include "kit/ads/MediationAdapter.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Ref.h"

namespace VelmoraSDKSlim {

class IronSourceMediation : public MediationAdapter {
public:
    th::Ref<VelmoraSDKSlim::IronSourceBanner> IronSourceBanner;
    th::Ref<VelmoraSDKSlim::IronSourceInterstitial> IronSourceInterstitial;
    th::Ref<VelmoraSDKSlim::IronSourceRewardVideo> IronSourceRewardVideo;

    IronSourceMediation() : MediationAdapter(true) {}

    /// Does nothing: the callback is not kept, so initialisation never completes.
    void Init(std::function<void()>) override {}
    void SetRefs() override;
    /// True in the editor; otherwise the unit's answer (never).
    bool IsInterstitialAvailable() override { return UnitInterstitialAvailable(true); }
    bool IsRewardVideoAvailable() override { return UnitRewardVideoAvailable(true); }
    ::IBanner* Banner() const override { return IronSourceBanner.Get(); }
    ::IInterstitial* Interstitial() const override { return IronSourceInterstitial.Get(); }
    ::IRewardVideo* RewardVideo() const override { return IronSourceRewardVideo.Get(); }

    static void Reflect(th::Reflector<IronSourceMediation>& r) {
        r.Field("IronSourceBanner", &IronSourceMediation::IronSourceBanner)
            .Field("IronSourceInterstitial", &IronSourceMediation::IronSourceInterstitial)
            .Field("IronSourceRewardVideo", &IronSourceMediation::IronSourceRewardVideo);
    }
};

} // namespace VelmoraSDKSlim
