#pragma once
// What the three adapters share: the initialised flag, the two adapter events, and the forwarding
// of requests to the format units (a request to a unit that is not there does nothing).
#include <memory>

#include "kit/ads/IMediationNetwork.h"
#include "platform/core/Event.h"

namespace VelmoraSDKSlim {

class MediationAdapter : public ::IMediationNetwork {
public:
    bool IsInit() const override { return m_IsInit; }
    void SetIsInit(bool i_IsInit) override { m_IsInit = i_IsInit; }
    void OnEditorValidate() override { SetRefs(); }
    void ShowBanner(std::shared_ptr<BannerEvents> i_BannerEvents) override;
    void ShowInterstitial(std::shared_ptr<InterstitialEvents> i_InterstitialEvents) override;
    void ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_RewardVideoEvents) override;
    void HideBanner() override;
    void DestroyBanner() override;
    void LoadInterstitial() override;
    void ShowMediationDebugger() override {}
    void OnAppPause(bool) override {}
    th::Event<>& OnInterstitialAdReadyEvent() override { return m_OnInterstitialAdReadyEvent; }
    th::Event<>& OnInitializedCallback() override { return m_OnInitializedCallback; }

    /// Units left unset on the scene object are taken from the children, as the editor would.
    void Awake() override;

protected:
    /// i_SeedEvents: both events start with one empty handler (else they start empty).
    explicit MediationAdapter(bool i_SeedEvents);
    /// The units' answers; with i_TrueInEditor, true inside the editor whatever they say.
    bool UnitInterstitialAvailable(bool i_TrueInEditor);
    bool UnitRewardVideoAvailable(bool i_TrueInEditor);

    bool m_IsInit = false;
    th::Event<> m_OnInterstitialAdReadyEvent;
    th::Event<> m_OnInitializedCallback;

private:
    static void NoOp() {}
};

} // namespace VelmoraSDKSlim
