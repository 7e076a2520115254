#pragma once
// The adapter between the mediation contract and the MAX SDK client, with its three format units as
// children. The SDK's notifications may arrive on any thread: the adapter hands all of its work to
// the main-thread dispatcher, in the order the notifications came.
#include <functional>
#include <memory>

#include "kit/ads/AdapterSupport.h"
#include "kit/ads/IMediationNetwork.h"
#include "kit/ads/MAXBanner.h"
#include "kit/ads/MAXInterstitial.h"
#include "kit/ads/MAXRewardVideo.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace VelmoraSDKSlim {

/// Main thread; the SDK-started and interstitial-ready reports reach it through the dispatcher.
class MAXMediation : public ::IMediationNetwork {
public:
    th::Ref<VelmoraSDKSlim::MAXBanner> MAXBanner;
    th::Ref<VelmoraSDKSlim::MAXInterstitial> MAXInterstitial;
    th::Ref<VelmoraSDKSlim::MAXRewardVideo> MAXRewardVideo;

    MAXMediation();

    bool IsInit() const override { return m_IsInit; }
    void SetIsInit(bool i_IsInit) override { m_IsInit = i_IsInit; }
    /// Sets the SDK key from the game settings and starts the SDK. Once it has started the units
    /// are initialised (banner, interstitial, rewarded video), IsInit is set and
    /// OnInitializedCallback is raised, on the main thread.
    void Init(std::function<void()> i_InitializedCallback) override;
    void OnEditorValidate() override { SetRefs(); }
    void SetRefs() override;
    /// True in the editor; otherwise the unit's answer.
    bool IsInterstitialAvailable() override;
    bool IsRewardVideoAvailable() override;
    void ShowBanner(std::shared_ptr<BannerEvents> i_BannerEvents) override;
    void ShowInterstitial(std::shared_ptr<InterstitialEvents> i_InterstitialEvents) override;
    void ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_RewardVideoEvents) override;
    void HideBanner() override;
    void DestroyBanner() override;
    void LoadInterstitial() override;
    void ShowMediationDebugger() override;
    void OnAppPause(bool) override {}
    th::Event<>& OnInterstitialAdReadyEvent() override { return m_OnInterstitialAdReadyEvent; }
    th::Event<>& OnInitializedCallback() override { return m_OnInitializedCallback; }
    ::IBanner* Banner() const override { return MAXBanner.Get(); }
    ::IInterstitial* Interstitial() const override { return MAXInterstitial.Get(); }
    ::IRewardVideo* RewardVideo() const override { return MAXRewardVideo.Get(); }

    /// Units left unset on the scene object are taken from the children, as the editor would.
    void Awake() override;
    void OnDestroy() override;

    static void Reflect(th::Reflector<MAXMediation>& r) {
        r.Field("MAXBanner", &MAXMediation::MAXBanner)
            .Field("MAXInterstitial", &MAXMediation::MAXInterstitial)
            .Field("MAXRewardVideo", &MAXMediation::MAXRewardVideo);
    }

private:
    void OnSdkStarted();
    static void NoOp() {}

    bool m_IsInit = false;
    th::Event<> m_OnInterstitialAdReadyEvent;
    th::Event<> m_OnInitializedCallback;
    AdapterSupport::Subscriptions m_Notifications;
};

} // namespace VelmoraSDKSlim
