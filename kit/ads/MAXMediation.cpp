#include "kit/ads/MAXMediation.h"

#include <utility>

namespace VelmoraSDKSlim {

MAXMediation::MAXMediation() {
    // One empty handler each, so a raise never meets an empty list.
    m_OnInterstitialAdReadyEvent.Add(&MAXMediation::NoOp);
    m_OnInitializedCallback.Add(&MAXMediation::NoOp);
}

void MAXMediation::Awake() {
    ::IMediationNetwork::Awake();
    SetRefs();
}

void MAXMediation::SetRefs() {
    th::GameObject& object = GetGameObject();
    if (!MAXBanner) MAXBanner = object.GetComponentInChildren<VelmoraSDKSlim::MAXBanner>(true);
    if (!MAXInterstitial)
        MAXInterstitial = object.GetComponentInChildren<VelmoraSDKSlim::MAXInterstitial>(true);
    if (!MAXRewardVideo) MAXRewardVideo = object.GetComponentInChildren<VelmoraSDKSlim::MAXRewardVideo>(true);
}

void MAXMediation::Init(std::function<void()> i_InitializedCallback) {
    if (i_InitializedCallback) m_OnInitializedCallback.AddLambda(std::move(i_InitializedCallback));
    th::IMaxSdk& sdk = AdapterSupport::MaxSdk(*this);
    const th::Ref<MAXMediation> self(this);
    // Both arrive on the network's thread; the units start, and listeners hear of a ready
    // interstitial, on the main thread.
    m_Notifications.Add(sdk.OnSdkInitializedEvent, [self](const th::MaxSdkConfiguration&) {
        AdapterSupport::PostToMainThread([self] {
            if (MAXMediation* adapter = self.Get()) adapter->OnSdkStarted();
        });
    });
    m_Notifications.Add(sdk.OnInterstitialLoadedEvent, [self](const std::string&) {
        AdapterSupport::PostToMainThread([self] {
            if (MAXMediation* adapter = self.Get()) adapter->m_OnInterstitialAdReadyEvent.Raise();
        });
    });
    sdk.SetSdkKey(AdapterSupport::AdsSettings().MAXSDKKey);
    sdk.InitializeSdk();
}

void MAXMediation::OnSdkStarted() {
    if (::IBanner* banner = Banner()) banner->Initialize();
    if (::IInterstitial* interstitial = Interstitial()) interstitial->Initialize();
    if (::IRewardVideo* rewardVideo = RewardVideo()) rewardVideo->Initialize();
    m_IsInit = true;
    m_OnInitializedCallback.Raise();
}

bool MAXMediation::IsInterstitialAvailable() {
    if (AdapterSupport::IsEditor(*this)) return true;
    ::IInterstitial* unit = Interstitial();
    return unit && unit->IsInterstitialAvailable();
}

bool MAXMediation::IsRewardVideoAvailable() {
    if (AdapterSupport::IsEditor(*this)) return true;
    ::IRewardVideo* unit = RewardVideo();
    return unit && unit->IsRewardVideoAvailable();
}

void MAXMediation::ShowBanner(std::shared_ptr<BannerEvents> i_BannerEvents) {
    if (::IBanner* unit = Banner()) unit->ShowBanner(std::move(i_BannerEvents));
}
void MAXMediation::ShowInterstitial(std::shared_ptr<InterstitialEvents> i_InterstitialEvents) {
    if (::IInterstitial* unit = Interstitial()) unit->ShowInterstitial(std::move(i_InterstitialEvents));
}
void MAXMediation::ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_RewardVideoEvents) {
    if (::IRewardVideo* unit = RewardVideo()) unit->ShowRewardVideo(std::move(i_RewardVideoEvents));
}
void MAXMediation::HideBanner() {
    if (::IBanner* unit = Banner()) unit->HideBanner();
}
void MAXMediation::DestroyBanner() {
    if (::IBanner* unit = Banner()) unit->DestroyBanner();
}
void MAXMediation::LoadInterstitial() {
    if (::IInterstitial* unit = Interstitial()) unit->LoadInterstitial();
}
void MAXMediation::ShowMediationDebugger() { AdapterSupport::MaxSdk(*this).ShowMediationDebugger(); }

void MAXMediation::OnDestroy() {
    ::IMediationNetwork::OnDestroy();
    m_Notifications.Clear();
}

} // namespace VelmoraSDKSlim
