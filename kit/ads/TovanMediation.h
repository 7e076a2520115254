#pragma once
// A placeholder for a publisher's own ad network: it fulfils the mediation contract without any
// network, so the ads pipeline runs end to end. It starts inside Init, reports banners as shown,
// and claims interstitials and rewarded videos are always there while showing nothing. The ads
// manager does not bind to it.
#include <functional>
#include <memory>

#include "kit/ads/MediationAdapter.h"
#include "kit/ads/TovanBanner.h"
#include "kit/ads/TovanInterstitial.h"
#include "kit/ads/TovanRewardVideo.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Ref.h"

namespace VelmoraSDKSlim {

class TovanMediation : public MediationAdapter {
public:
    th::Ref<TovanBanner> CaldrinBanner;
    th::Ref<TovanInterstitial> CaldrinInterstitial;
    th::Ref<TovanRewardVideo> CaldrinRewardVideo;

    /// Its events start empty; OnInterstitialAdReadyEvent is never raised.
    TovanMediation() : MediationAdapter(false) {}

    /// Initialises the units, sets IsInit and raises OnInitializedCallback before it returns.
    void Init(std::function<void()> i_InitializedCallback) override;
    void SetRefs() override;
    /// The units' answers (always true), in and out of the editor.
    bool IsInterstitialAvailable() override { return UnitInterstitialAvailable(false); }
    bool IsRewardVideoAvailable() override { return UnitRewardVideoAvailable(false); }
    ::IBanner* Banner() const override { return CaldrinBanner.Get(); }
    ::IInterstitial* Interstitial() const override { return CaldrinInterstitial.Get(); }
    ::IRewardVideo* RewardVideo() const override { return CaldrinRewardVideo.Get(); }
    void SetBanner(TovanBanner* i_Banner) { CaldrinBanner = i_Banner; }
    void SetInterstitial(TovanInterstitial* i_Interstitial) { CaldrinInterstitial = i_Interstitial; }
    void SetRewardVideo(TovanRewardVideo* i_RewardVideo) { CaldrinRewardVideo = i_RewardVideo; }

    static void Reflect(th::Reflector<TovanMediation>& r) {
        r.Field("CaldrinBanner", &TovanMediation::CaldrinBanner)
            .Field("CaldrinInterstitial", &TovanMediation::CaldrinInterstitial)
            .Field("CaldrinRewardVideo", &TovanMediation::CaldrinRewardVideo);
    }
};

} // namespace VelmoraSDKSlim
