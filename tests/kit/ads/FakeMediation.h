#pragma once
// An adapter that answers at once and counts what it was asked: the ads manager's and the pacing's
// tests drive it without any network.
#include <functional>
#include <memory>
#include <vector>

#include "kit/ads/IMediationNetwork.h"

namespace th::test {

class FakeMediation : public ::IMediationNetwork {
public:
    bool InterstitialReady = true;
    bool RewardReady = true;
    /// Init completes inside the call; otherwise the test calls CompleteInit.
    bool InitCompletesAtOnce = true;
    /// A shown interstitial reports Shown (counts as watched) and then Close.
    bool InterstitialPlaysThrough = true;

    int Inits = 0, InterstitialShows = 0, InterstitialLoads = 0, RewardShows = 0, BannerShows = 0,
        BannerHides = 0, BannerDestroys = 0, DebuggerShows = 0;
    std::vector<bool> Pauses;
    std::shared_ptr<BannerEvents> Banner_;
    std::shared_ptr<InterstitialEvents> Interstitial_;
    std::shared_ptr<RewardVideoEvents> Reward_;

    void CompleteInit() {
        m_IsInit = true;
        m_Initialized.Raise();
    }
    void ReportInterstitialReady() { m_Ready.Raise(); }

    bool IsInit() const override { return m_IsInit; }
    void SetIsInit(bool i_IsInit) override { m_IsInit = i_IsInit; }
    void Init(std::function<void()> i_Callback) override {
        ++Inits;
        if (i_Callback) m_Initialized.AddLambda(std::move(i_Callback));
        if (InitCompletesAtOnce) CompleteInit();
    }
    void OnEditorValidate() override {}
    void SetRefs() override {}
    bool IsInterstitialAvailable() override { return InterstitialReady; }
    bool IsRewardVideoAvailable() override { return RewardReady; }
    void ShowBanner(std::shared_ptr<BannerEvents> i_Holder) override {
        ++BannerShows;
        Banner_ = std::move(i_Holder);
        Banner_->OnShown();
    }
    void ShowInterstitial(std::shared_ptr<InterstitialEvents> i_Holder) override {
        ++InterstitialShows;
        Interstitial_ = std::move(i_Holder);
        Interstitial_->OnOpened();
        if (!InterstitialPlaysThrough) return;
        Interstitial_->OnShownSuccess();
        Interstitial_->OnClosed();
    }
    void ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_Holder) override {
        ++RewardShows;
        Reward_ = std::move(i_Holder);
    }
    void HideBanner() override { ++BannerHides; }
    void DestroyBanner() override { ++BannerDestroys; }
    void LoadInterstitial() override { ++InterstitialLoads; }
    void ShowMediationDebugger() override { ++DebuggerShows; }
    void OnAppPause(bool i_Pause) override { Pauses.push_back(i_Pause); }
    th::Event<>& OnInterstitialAdReadyEvent() override { return m_Ready; }
    th::Event<>& OnInitializedCallback() override { return m_Initialized; }
    ::IBanner* Banner() const override { return nullptr; }
    ::IInterstitial* Interstitial() const override { return nullptr; }
    ::IRewardVideo* RewardVideo() const override { return nullptr; }

private:
    bool m_IsInit = false;
    th::Event<> m_Ready;
    th::Event<> m_Initialized;
};

/// Options for an AdsTestScene whose ads manager binds to a FakeMediation, stored in o_Adapter.
template <class O> O WithFakeAdapter(FakeMediation*& o_Adapter) {
    O options;
    options.MakeAdapter = [&o_Adapter](GameObject& i_Object) {
        o_Adapter = i_Object.AddComponent<FakeMediation>();
        return o_Adapter;
    };
    return options;
}

} // namespace th::test
