#pragma once
// The MAX ad-mediation SDK client as the game's adapter speaks to it: the SDK key and start, the
// mediation debugger, banners, interstitials and rewarded ads keyed by ad unit id, and the
// network's notifications. Operations may be called from any thread. Notifications arrive on
// whatever thread the client delivers them on (its network thread, unless set otherwise):
// handlers must hand main-thread work over themselves.
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/sdk/ads/MaxReward.h"
#include "platform/sdk/ads/MaxSdkConfiguration.h"
#include "platform/sdk/ads/eMaxBannerPosition.h"

namespace th {

class Engine;

class IMaxSdk {
public:
    virtual ~IMaxSdk() = default;

    /// The engine's client: the one registered under this interface, or a simulated network with
    /// its default settings, added on first use. Main thread.
    static IMaxSdk& Of(Engine& i_Engine);

    /// Set before the SDK starts.
    virtual void SetSdkKey(const std::string& i_SdkKey) = 0;
    /// Starts the SDK; OnSdkInitializedEvent follows.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    /// Opens the network's diagnostic screen: the ad units, their ids and states.
    virtual void ShowMediationDebugger() = 0;

    // Banners. Creating one starts loading it; a loaded banner is drawn while shown.
    virtual void CreateBanner(const std::string& i_AdUnitId, eMaxBannerPosition i_Position) = 0;
    virtual void DestroyBanner(const std::string& i_AdUnitId) = 0;
    virtual void SetBannerBackgroundColor(const std::string& i_AdUnitId, Color i_Color) = 0;
    virtual void SetBannerPlacement(const std::string& i_AdUnitId, const std::string& i_Placement) = 0;
    virtual void ShowBanner(const std::string& i_AdUnitId) = 0;
    virtual void HideBanner(const std::string& i_AdUnitId) = 0;

    // Full-screen ads. Showing one that is not ready reports a display failure.
    virtual void LoadInterstitial(const std::string& i_AdUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& i_AdUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& i_AdUnitId, const std::string& i_Placement) = 0;
    virtual void LoadRewardedAd(const std::string& i_AdUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& i_AdUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& i_AdUnitId, const std::string& i_Placement) = 0;

    // Notifications: (ad unit id[, error code | reward]).
    Event<const MaxSdkConfiguration&> OnSdkInitializedEvent;
    Event<const std::string&, int> OnBannerAdLoadFailedEvent;
    Event<const std::string&> OnInterstitialLoadedEvent;
    Event<const std::string&, int> OnInterstitialLoadFailedEvent;
    Event<const std::string&, int> OnInterstitialAdFailedToDisplayEvent;
    Event<const std::string&> OnInterstitialDisplayedEvent;
    Event<const std::string&> OnInterstitialHiddenEvent;
    Event<const std::string&> OnRewardedAdLoadedEvent;
    Event<const std::string&, int> OnRewardedAdLoadFailedEvent;
    Event<const std::string&, int> OnRewardedAdFailedToDisplayEvent;
    Event<const std::string&> OnRewardedAdDisplayedEvent;
    Event<const std::string&> OnRewardedAdClickedEvent;
    Event<const std::string&> OnRewardedAdHiddenEvent;
    Event<const std::string&, const MaxReward&> OnRewardedAdReceivedRewardEvent;
};

} // namespace th
