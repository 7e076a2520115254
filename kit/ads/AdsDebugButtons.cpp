/*
 * Binds a panel of test buttons to ad operations and reveals the panel after enough taps on a
 * separate target. The load, show, hide and destroy tests go through the ads manager and so meet
 * its gates, while the failure tests reach past it to the adapter's own units. Awake has to run
 * before any tap counts, because it registers the tap handler.
 */
#include "kit/ads/AdsDebugButtons.h"

#include "kit/ads/AdapterSupport.h"
#include "kit/ads/AdsManager.h"
#include "kit/config/Constants.h"
#include "kit/core/IKitAnalytics.h"
#include "kit/core/Utils.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"

namespace VelmoraSDKSlim {

namespace {
AdsManager& Ads() { return *AdsManager::Instance(); }
::IMediationNetwork* Adapter() { return Ads().IMediationNetwork.Get(); }
} // namespace

void AdsDebugButtons::Awake() {
    th::Component::Awake();
    using Handler = void (AdsDebugButtons::*)();
    static constexpr struct {
        const char* Name;
        Handler Run;
    } k_Buttons[] = {{"ShowMediationDebugPanel", &AdsDebugButtons::ShowMediationDebugPanel},
                     {"TestShowBanner", &AdsDebugButtons::TestShowBanner},
                     {"TestFailBanner", &AdsDebugButtons::TestFailBanner},
                     {"TestHideBanner", &AdsDebugButtons::TestHideBanner},
                     {"TestDestroyBanner", &AdsDebugButtons::TestDestroyBanner},
                     {"TestLoadInterstitial", &AdsDebugButtons::TestLoadInterstitial},
                     {"TestShowInterstitial", &AdsDebugButtons::TestShowInterstitial},
                     {"TestFailInterstitial", &AdsDebugButtons::TestFailInterstitial},
                     {"TestShowRewardVideo", &AdsDebugButtons::TestShowRewardVideo},
                     {"TestFailShowRewardVideo", &AdsDebugButtons::TestFailShowRewardVideo}};
    // A descendant that is missing or carries no button is skipped, so a panel may offer only some
    // of the tests.
    for (const auto& b : k_Buttons)
        if (th::GameObject* o = Utils::FindDeepChild(GetGameObject(), b.Name))
            if (th::Button* button = o->GetComponent<th::Button>()) button->OnClick.Add(this, b.Run);
    // The target sits outside the panel and may outlive it, so the handler resolves a reference at
    // each tap, and the token is kept for OnDestroy to remove the handler.
    if (th::Button* target = TestSuiteTapTarget.Get())
        m_TapToken = target->OnClick.AddLambda([self = th::Ref<AdsDebugButtons>(this)] {
            if (AdsDebugButtons* panel = self.Get()) panel->ShowTestSuite();
        });
    // Hiding comes after the binding, so the target's taps are already wired to the panel when it
    // goes inactive.
    if (!AdapterSupport::IsEditor(*this) || !ShowInEditor) GetGameObject().SetActive(false);
    ClickCounter = ClickCounterDefault;
}

void AdsDebugButtons::OnDestroy() {
    th::Component::OnDestroy();
    if (th::Button* target = TestSuiteTapTarget.Get()) target->OnClick.Remove(m_TapToken);
}

void AdsDebugButtons::ShowTestSuite() {
    if (ClickCounterDefault == -1) ClickCounterDefault = ClickCounter;
    // Checked before the count goes down, so taps made outside the editor while the remote switch
    // is off are not counted.
    if (!RootRemoteSettings().FirebaseRemoteConfig.IsTestSuiteEnabled.Value() &&
        !AdapterSupport::IsEditor(*this))
        return;
    // With ClickCounter at 5, four taps leave 4, 3, 2 and 1 and return here; the fifth reaches 0
    // and opens the panel.
    if (--ClickCounter > 0) return;
    GetGameObject().SetActive(true);
    ClickCounter = ClickCounterDefault;
    RootAnalytics().LogEvent("TestSuite", "ShowingAdsDebugButtons", Constants::k_None, 0);
}

void AdsDebugButtons::ShowMediationDebugPanel() { Ads().ShowMediationDebugPanel(); }
void AdsDebugButtons::TestShowBanner() {
    Ads().ShowBanner(nullptr, Constants::k_None, nullptr, nullptr, nullptr);
}
void AdsDebugButtons::TestFailBanner() {
    // Calls the unit directly, past the manager's remote switches; without an adapter or a banner
    // unit nothing happens.
    if (::IMediationNetwork* adapter = Adapter())
        if (::IBanner* unit = adapter->Banner()) unit->SimulateFailedBannerLoad();
}
void AdsDebugButtons::TestHideBanner() { Ads().HideBanner(); }
void AdsDebugButtons::TestDestroyBanner() { Ads().DestroyBanner(); }
void AdsDebugButtons::TestLoadInterstitial() { Ads().LoadInterstitial(); }
void AdsDebugButtons::TestShowInterstitial() {
    Ads().ShowInterstitial(nullptr, Constants::k_None, nullptr, nullptr, nullptr);
}
void AdsDebugButtons::TestFailInterstitial() {
    if (::IMediationNetwork* adapter = Adapter())
        if (::IInterstitial* unit = adapter->Interstitial()) unit->SimulateFailedInterstitialLoad();
}
void AdsDebugButtons::TestShowRewardVideo() {
    Ads().ShowRewardVideo([](const std::string&) {}, "TestPlacement", nullptr, nullptr, nullptr);
}
void AdsDebugButtons::TestFailShowRewardVideo() {
    if (::IMediationNetwork* adapter = Adapter())
        if (::IRewardVideo* unit = adapter->RewardVideo()) unit->SimulateFailedRewardVideoLoad();
}

} // namespace VelmoraSDKSlim
