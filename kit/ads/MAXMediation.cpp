/*
 * Starts the MAX SDK and brings up the three format units once it reports that it is running. Init
 * subscribes first, then passes the key and starts the SDK; the start report is posted to the main
 * thread, where OnSdkStarted does the rest. Loaded interstitials are passed on to listeners the
 * same way.
 */
#include "kit/ads/MAXMediation.h"

#include <utility>

namespace VelmoraSDKSlim {

void MAXMediation::SetRefs() {
    th::GameObject& object = GetGameObject();
    // References already set are kept; only empty ones are looked up among the children.
    if (!MAXBanner) MAXBanner = object.GetComponentInChildren<VelmoraSDKSlim::MAXBanner>(true);
    if (!MAXInterstitial)
        MAXInterstitial = object.GetComponentInChildren<VelmoraSDKSlim::MAXInterstitial>(true);
    if (!MAXRewardVideo) MAXRewardVideo = object.GetComponentInChildren<VelmoraSDKSlim::MAXRewardVideo>(true);
}

void MAXMediation::Init(std::function<void()> i_InitializedCallback) {
    // A null callback is allowed and simply not added.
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
    // The key must be set before the start, and the subscriptions above must exist by then or the
    // start report could be missed.
    sdk.SetSdkKey(AdapterSupport::AdsSettings().MAXSDKKey);
    sdk.InitializeSdk();
}

void MAXMediation::OnSdkStarted() {
    // A missing unit is skipped and does not hold up the others.
    if (::IBanner* banner = Banner()) banner->Initialize();
    if (::IInterstitial* interstitial = Interstitial()) interstitial->Initialize();
    if (::IRewardVideo* rewardVideo = RewardVideo()) rewardVideo->Initialize();
    // Set before the raise, so callbacks already see the adapter as initialised.
    m_IsInit = true;
    m_OnInitializedCallback.Raise();
}

void MAXMediation::ShowMediationDebugger() { AdapterSupport::MaxSdk(*this).ShowMediationDebugger(); }

void MAXMediation::OnDestroy() {
    MediationAdapter::OnDestroy();
    m_Notifications.Clear();
}

} // namespace VelmoraSDKSlim
