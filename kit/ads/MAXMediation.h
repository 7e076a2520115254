#pragma once
// The adapter between the mediation contract and the MAX SDK client, with its three format units as
// children. The SDK's notifications may arrive on any thread: the adapter hands all of its work to
// the main-thread dispatcher, in the order the notifications came.
#include <functional>

#include "kit/ads/AdapterSupport.h"
#include "kit/ads/MAXBanner.h"
#include "kit/ads/MAXInterstitial.h"
#include "kit/ads/MAXRewardVideo.h"
#include "kit/ads/MediationAdapter.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Ref.h"

namespace VelmoraSDKSlim {

/// Main thread; the SDK-started and interstitial-ready reports reach it through the dispatcher.
class MAXMediation : public MediationAdapter {
public:
    th::Ref<VelmoraSDKSlim::MAXBanner> MAXBanner;
    th::Ref<VelmoraSDKSlim::MAXInterstitial> MAXInterstitial;
    th::Ref<VelmoraSDKSlim::MAXRewardVideo> MAXRewardVideo;

    MAXMediation() : MediationAdapter(true) {}

    /// Sets the SDK key from the game settings and starts the SDK. Once it has started the units
    /// are initialised (banner, interstitial, rewarded video), IsInit is set and
    /// OnInitializedCallback is raised, on the main thread.
    void Init(std::function<void()> i_InitializedCallback) override;
    void SetRefs() override;
    /// True in the editor; otherwise the unit's answer.
    bool IsInterstitialAvailable() override { return UnitInterstitialAvailable(true); }
    bool IsRewardVideoAvailable() override { return UnitRewardVideoAvailable(true); }
    /// The SDK's mediation debugger.
    void ShowMediationDebugger() override;
    ::IBanner* Banner() const override { return MAXBanner.Get(); }
    ::IInterstitial* Interstitial() const override { return MAXInterstitial.Get(); }
    ::IRewardVideo* RewardVideo() const override { return MAXRewardVideo.Get(); }
    void OnDestroy() override;

    static void Reflect(th::Reflector<MAXMediation>& r) {
        r.Field("MAXBanner", &MAXMediation::MAXBanner)
            .Field("MAXInterstitial", &MAXMediation::MAXInterstitial)
            .Field("MAXRewardVideo", &MAXMediation::MAXRewardVideo);
    }

private:
    void OnSdkStarted();

    AdapterSupport::Subscriptions m_Notifications;
};

} // namespace VelmoraSDKSlim
