/*
 * Shows MAX interstitials and turns the SDK's notifications into holder events. Initialize
 * subscribes static handlers, which post their work to the main thread, where the unit's holder is
 * read and the sound is muted or restored. A show either opens a ready ad or asks for a load, and
 * each dismissal or display failure asks for the next one. The simulation of a shown ad runs
 * through the same handlers as the real notifications.
 */
#include "kit/ads/MAXInterstitial.h"

#include <utility>

#include "kit/ads/AdapterSupport.h"
#include "kit/ads/AdsManager.h"
#include "kit/config/Constants.h"
#include "kit/sound/AudioUtils.h"

namespace VelmoraSDKSlim {

void MAXInterstitial::Initialize() {
    // Keeps a repeat call from subscribing the handlers twice.
    if (!m_Notifications.Empty()) return;
    th::IMaxSdk& sdk = AdapterSupport::MaxSdk(*this);
    // The handlers capture this reference instead of the raw pointer, because posted work can run
    // after the unit is gone.
    const th::Ref<MAXInterstitial> self(this);
    m_Notifications.Add(sdk.OnInterstitialAdFailedToDisplayEvent,
                        [self](const std::string& i_AdUnitId, int i_ErrorCode) {
                            OnDisplayFailed(self, i_AdUnitId, i_ErrorCode);
                        });
    m_Notifications.Add(sdk.OnInterstitialDisplayedEvent, [self](const std::string&) { OnDisplayed(self); });
    // The SDK is captured too, so the handler can start a load on the notifying thread without
    // touching the unit.
    m_Notifications.Add(sdk.OnInterstitialHiddenEvent,
                        [self, &sdk](const std::string& i_AdUnitId) { OnHidden(self, sdk, i_AdUnitId); });
}

bool MAXInterstitial::IsInterstitialAvailable() {
    // Plain SDK readiness; the editor's constant true is added by the adapter, not here.
    return AdapterSupport::MaxSdk(*this).IsInterstitialReady(
        AdapterSupport::AdsSettings().MAXInterstitialAdUnitId());
}

void MAXInterstitial::ShowInterstitial(std::shared_ptr<InterstitialEvents> i_InterstitialEvents) {
    // The holder is replaced before the readiness check, so it changes even when the request ends
    // in a load.
    m_InterstitialEventsDummy = std::move(i_InterstitialEvents);
    th::IMaxSdk& sdk = AdapterSupport::MaxSdk(*this);
    const std::string& adUnit = AdapterSupport::AdsSettings().MAXInterstitialAdUnitId();
    if (!AdapterSupport::IsEditor(*this) && !sdk.IsInterstitialReady(adUnit)) {
        LoadInterstitial();
        return;
    }
    // A null holder counts as "None", so by default the SDK is given "interstitial_android".
    const std::string placement =
        m_InterstitialEventsDummy ? m_InterstitialEventsDummy->PlacementId : Constants::k_None;
    sdk.ShowInterstitial(adUnit, placement == Constants::k_None ? AndroidPlacementId : placement);
    if (m_InterstitialEventsDummy) m_InterstitialEventsDummy->OnOpened();
}

void MAXInterstitial::LoadInterstitial() {
    AdapterSupport::MaxSdk(*this).LoadInterstitial(AdapterSupport::AdsSettings().MAXInterstitialAdUnitId());
}

void MAXInterstitial::OnDisplayed(const th::Ref<MAXInterstitial>& i_Self) {
    AdapterSupport::PostToUnit(i_Self, [](MAXInterstitial& unit) {
        if (unit.m_InterstitialEventsDummy) unit.m_InterstitialEventsDummy->OnShownSuccess();
        Utils::MuteAllAudioSources();
    });
}

void MAXInterstitial::OnHidden(const th::Ref<MAXInterstitial>& i_Self, th::IMaxSdk& i_Sdk,
                               const std::string& i_AdUnitId) {
    // The next ad is asked for at once; the notification names the unit, as the settings would.
    i_Sdk.LoadInterstitial(i_AdUnitId);
    // Posted after the work of OnDisplayed, so Close follows Shown; the sound returns once the
    // Close listeners have run.
    AdapterSupport::PostToUnit(i_Self, [](MAXInterstitial& unit) {
        if (unit.m_InterstitialEventsDummy) unit.m_InterstitialEventsDummy->OnClosed();
        Utils::UnMuteAllAudioSources();
    });
}

// Posted like the other notifications, so listeners hear it on the main thread and in order.
void MAXInterstitial::OnDisplayFailed(const th::Ref<MAXInterstitial>& i_Self, const std::string& i_AdUnitId,
                                      int i_ErrorCode) {
    // The ad unit id is copied into the work, since the reference may not outlive the
    // notification.
    AdapterSupport::PostToUnit(i_Self, [adUnit = i_AdUnitId, i_ErrorCode](MAXInterstitial& unit) {
        if (unit.m_InterstitialEventsDummy)
            unit.m_InterstitialEventsDummy->OnShownFailed(IAdNetworkError(i_ErrorCode, adUnit));
        // Unlike after a dismissal, this load waits for the main thread and follows the ShownFail
        // listeners.
        unit.LoadInterstitial();
    });
}

void MAXInterstitial::SimulateShownSuccessAndClose() {
    AdapterSupport::EnsureHolder(m_InterstitialEventsDummy, AdsManager::InterstitialEventsGlobal);
    const th::Ref<MAXInterstitial> self(this);
    OnDisplayed(self);
    // This also asks the SDK for a real load, as a true dismissal does.
    OnHidden(self, AdapterSupport::MaxSdk(*this), AdapterSupport::AdsSettings().MAXInterstitialAdUnitId());
}

void MAXInterstitial::SimulateFailedInterstitialLoad() {
    AdapterSupport::EnsureHolder(m_InterstitialEventsDummy, AdsManager::InterstitialEventsGlobal);
}

void MAXInterstitial::OnDestroy() {
    ::IInterstitial::OnDestroy();
    m_Notifications.Clear();
}

} // namespace VelmoraSDKSlim
