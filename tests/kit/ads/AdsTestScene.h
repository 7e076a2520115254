#pragma once
// The shared managers root with storage, remote settings, a stand-in analytics manager and the ads
// manager, the game settings' ad section set to test ids, and either the MAX adapter on the
// simulated network or an adapter given by the test. Frames are 1/60 s of the fake clock; after each one the test
// waits until the network has delivered what was due, so runs on the network thread repeat too.
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kit/ads/AdsInterstitialPreview.h"
#include "kit/ads/AdsManager.h"
#include "kit/ads/MAXMediation.h"
#include "kit/config/GameSettings.h"
#include "kit/core/IKitAnalytics.h"
#include "kit/core/Managers.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "platform/core/Engine.h"
#include "platform/sdk/ads/SimulatedMaxNetwork.h"
#include "tests/support/ManagersRoot.h"
#include "tests/support/StandInStorageManager.h"

namespace th::test {

inline constexpr char k_BannerUnit[] = "test-banner-unit";
inline constexpr char k_InterstitialUnit[] = "test-interstitial-unit";
inline constexpr char k_RewardedUnit[] = "test-rewarded-unit";

/// The analytics manager as the ads see it: the storage's level, and the design events it was given.
class StandInAnalytics : public Component, public VelmoraSDKSlim::IKitAnalytics {
public:
    std::vector<std::string> Events; // "category:action:label:value"
    void LogEvent(const std::string& i_Category, const std::string& i_Action, const std::string& i_Label,
                  std::int64_t i_Value) override {
        Events.push_back(i_Category + ":" + i_Action + ":" + i_Label + ":" + std::to_string(i_Value));
    }
    void LogRateUsEvent(const std::string&, int) override {}
    void LogRateUsEvent(const std::string&) override {}
    int CurrentLevel() const override { return VelmoraSDKSlim::RootStorage().CurrentLevel(); }
};

/// The network's defaults for tests: reports on the main thread, in the frame after the request.
inline AdNetworkSettings QuickNetwork(eAdNetworkThread i_Thread = eAdNetworkThread::Main) {
    AdNetworkSettings s;
    s.Latency = 0;
    s.Thread = i_Thread;
    s.CloseAfter = 0;
    s.RewardAfter = 0.5f;
    s.BannerRefresh = 0;
    return s;
}

struct AdsTestScene;

struct AdsTestOptions {
    AdNetworkSettings Network = QuickNetwork();
    /// An adapter of the test's own instead of MAX (made on a child of the ads manager's object).
    std::function<::IMediationNetwork*(GameObject&)> MakeAdapter;
    /// Called before the creation hooks run, to set fields on the scene objects.
    std::function<void(AdsTestScene&)> Configure;
    bool WithPreview = false;
};

struct AdsTestScene {
    using Options = AdsTestOptions;

    Engine E;
    SimulatedMaxNetwork* Network = nullptr;
    VelmoraSDKSlim::GameSettings* Settings = nullptr;
    VelmoraSDKSlim::Managers* Root = nullptr;
    ::StorageManager* Storage = nullptr;
    VelmoraSDKSlim::RemoteSettingsManager* Remote = nullptr;
    StandInAnalytics* Analytics = nullptr;
    VelmoraSDKSlim::AdsManager* Ads = nullptr;
    VelmoraSDKSlim::MAXMediation* Max = nullptr;
    VelmoraSDKSlim::AdsInterstitialPreview* Preview = nullptr;
    std::thread::id MainThread = std::this_thread::get_id();

private:
    std::unique_ptr<ManagersRoot<::StorageManager>> m_Managers;

public:
    explicit AdsTestScene(Options i_Options = {}) {
        Network = &SimulatedMaxNetwork::Install(E, i_Options.Network);
        auto settings = std::make_unique<VelmoraSDKSlim::GameSettings>();
        settings->General.IsDebugEnabled = false; // quiet test output
        settings->AdsMediation.MAXSDKKey = "test-sdk-key-0123456789";
        for (std::string* id :
             {&settings->AdsMediation.MAXBannerAdUnitIdIOS, &settings->AdsMediation.MAXBannerAdUnitIdAndroid})
            *id = k_BannerUnit;
        for (std::string* id : {&settings->AdsMediation.MAXInterstitialAdUnitIdIOS,
                                &settings->AdsMediation.MAXInterstitialAdUnitIdAndroid})
            *id = k_InterstitialUnit;
        for (std::string* id : {&settings->AdsMediation.MAXRewardVideoAdUnitIdIOS,
                                &settings->AdsMediation.MAXRewardVideoAdUnitIdAndroid})
            *id = k_RewardedUnit;
        Settings = settings.get();
        m_Managers = std::make_unique<ManagersRoot<::StorageManager>>(E, std::move(settings));
        Root = m_Managers->Root;
        Storage = m_Managers->Storage;
        Remote = m_Managers->Add<VelmoraSDKSlim::RemoteSettingsManager>("RemoteSettingsManager");
        Analytics = m_Managers->Add<StandInAnalytics>("AnalyticsManager");
        Ads = m_Managers->Add<VelmoraSDKSlim::AdsManager>("AdsManager");
        GameObject* ads = &Ads->GetGameObject();
        if (i_Options.MakeAdapter) {
            Ads->IMediationNetwork = i_Options.MakeAdapter(*E.CreateObject("Adapter", ads));
        } else {
            GameObject* max = E.CreateObject("MAX", ads);
            Max = max->AddComponent<VelmoraSDKSlim::MAXMediation>();
            E.CreateObject("Banner", max)->AddComponent<VelmoraSDKSlim::MAXBanner>();
            E.CreateObject("Interstitial", max)->AddComponent<VelmoraSDKSlim::MAXInterstitial>();
            E.CreateObject("RewardVideo", max)->AddComponent<VelmoraSDKSlim::MAXRewardVideo>();
        }
        if (i_Options.WithPreview) {
            GameObject* preview = E.CreateObject("Preview", ads);
            GameObject* screen = E.CreateObject("Root", preview);
            E.CreateObject("Count", screen)->AddComponent<Text>();
            screen->SetActive(false);
            Preview = preview->AddComponent<VelmoraSDKSlim::AdsInterstitialPreview>();
            Preview->SetRefs();
            Ads->AdsInterstitialPreview = Preview;
        } else {
            Ads->ShowInterstitialPreview = false;
        }
        Root->RemoteSettings = Remote;
        Root->Analytics.Raw() = Analytics;
        Root->Ads = Ads;
        // Whatever the test adds waits too: every creation hook runs in execution order at the end.
        Engine::CreationBatch batch(E);
        if (i_Options.Configure) i_Options.Configure(*this);
        Root->GetGameObject().SetActive(true);
    }

    VelmoraSDKSlim::FirebaseRemoteConfig& Config() { return Remote->FirebaseRemoteConfig; }

    /// One frame of the fake clock, then whatever the network delivered by then has been handed on.
    void Frame(float i_Seconds = 1.f / 60) {
        E.Step(i_Seconds);
        Network->WaitUntilDelivered();
    }
    void RunFor(float i_Seconds, float i_Frame = 1.f / 60) {
        for (float t = 0; t + 1e-4f < i_Seconds; t += i_Frame) Frame(i_Frame);
    }
    /// Runs frames until the condition holds; false after i_MaxSeconds of game time without.
    bool RunUntil(const std::function<bool()>& i_Done, float i_MaxSeconds = 30) {
        for (float t = 0; t < i_MaxSeconds; t += 1.f / 60) {
            if (i_Done()) return true;
            Frame();
        }
        return i_Done();
    }
    /// Banner, interstitial and rewarded videos all switched on remotely.
    void EnableAllAds() {
        Config().IsAdsEnabled.SetValue(true);
        Config().IsBannerEnabled.SetValue(true);
        Config().IsInterstitialEnabled.SetValue(true);
        Config().IsRewardVideosEnabled.SetValue(true);
    }
};

/// Every event of the three global holders, in the order heard, with the thread each came on.
class HeardEvents {
public:
    HeardEvents() {
        using VelmoraSDKSlim::AdsManager;
        Track(AdsManager::BannerEventsGlobal.ShownEvent, "banner shown");
        Track(AdsManager::BannerEventsGlobal.HiddenEvent, "banner hidden");
        Track(AdsManager::BannerEventsGlobal.DestroyedEvent, "banner destroyed");
        TrackError(AdsManager::BannerEventsGlobal.FailedEvent, "banner failed");
        Track(AdsManager::InterstitialEventsGlobal.OpenEvent, "interstitial open");
        Track(AdsManager::InterstitialEventsGlobal.ShownEvent, "interstitial shown");
        Track(AdsManager::InterstitialEventsGlobal.CloseEvent, "interstitial close");
        TrackError(AdsManager::InterstitialEventsGlobal.ShownFailEvent, "interstitial failed");
        Track(AdsManager::RewardVideoEventsGlobal.OpenEvent, "reward open");
        Track(AdsManager::RewardVideoEventsGlobal.SuccessEvent, "reward success");
        TrackError(AdsManager::RewardVideoEventsGlobal.FailEvent, "reward failed");
        const EventToken t = AdsManager::RewardVideoEventsGlobal.CloseEvent.AddLambda(
            [this](const std::string& i_P, bool i_Success) {
                Note(std::string("reward close ") + (i_Success ? "true" : "false"), i_P);
            });
        m_Removers.push_back(
            [t] { VelmoraSDKSlim::AdsManager::RewardVideoEventsGlobal.CloseEvent.Remove(t); });
    }
    ~HeardEvents() {
        for (auto& r : m_Removers) r();
    }
    HeardEvents(const HeardEvents&) = delete;
    HeardEvents& operator=(const HeardEvents&) = delete;

    std::vector<std::string> Names;      // "interstitial shown", ...
    std::vector<std::string> Placements; // the placement each came with
    std::vector<std::thread::id> Threads;
    std::vector<int> ErrorCodes;
    /// True when every event came on i_Thread.
    bool AllOn(std::thread::id i_Thread) const {
        for (auto t : Threads)
            if (t != i_Thread) return false;
        return true;
    }
    std::size_t Count(const std::string& i_Name) const {
        std::size_t n = 0;
        for (auto& s : Names) n += s == i_Name;
        return n;
    }
    void Clear() {
        Names.clear();
        Placements.clear();
        Threads.clear();
        ErrorCodes.clear();
    }

private:
    void Note(const std::string& i_Name, const std::string& i_Placement) {
        Names.push_back(i_Name);
        Placements.push_back(i_Placement);
        Threads.push_back(std::this_thread::get_id());
    }
    void Track(Event<const std::string&>& io_Event, std::string i_Name) {
        const EventToken t =
            io_Event.AddLambda([this, i_Name](const std::string& i_P) { Note(i_Name, i_P); });
        m_Removers.push_back([&io_Event, t] { io_Event.Remove(t); });
    }
    void TrackError(Event<const std::string&, const IAdNetworkError&>& io_Event, std::string i_Name) {
        const EventToken t =
            io_Event.AddLambda([this, i_Name](const std::string& i_P, const IAdNetworkError& i_E) {
                ErrorCodes.push_back(i_E.code);
                Note(i_Name, i_P);
            });
        m_Removers.push_back([&io_Event, t] { io_Event.Remove(t); });
    }
    std::vector<std::function<void()>> m_Removers;
};

} // namespace th::test
