#pragma once
// A stand-in for the MAX mediation network: it answers the SDK's operations with test ads after a
// latency, fills a set share of loads, fails a set share of loads and displays, and reports on its
// own network thread (or on the main thread) like a real network would. Its clock is the engine's
// real clock, published at the start of every frame, so runs on the fake clock of tests repeat
// exactly: a report is delivered once the published clock has reached its due time. Its ads are
// drawn on top of the game (TestAdViews) and are closed with the pointer or, with AutoClose, by
// themselves.
//
// Operations may be called from any thread. Reports are raised outside the network's lock, so a
// handler may call back into the network. Main-thread hooks: the engine's frame phases.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <queue>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/sdk/ads/AdNetworkSettings.h"
#include "platform/sdk/ads/AdScreenState.h"
#include "platform/sdk/ads/AdUnitStatus.h"
#include "platform/sdk/ads/IMaxSdk.h"

namespace th {

class Engine;
class TestAdViews;

class SimulatedMaxNetwork : public EngineSystem, public IMaxSdk {
public:
    // Codes of the network's failure reports.
    static constexpr int k_NoFill = 204;
    static constexpr int k_NetworkError = -1000;
    static constexpr int k_AlreadyShowing = -23;
    static constexpr int k_NotReady = -24;
    static constexpr int k_DisplayFailed = -4205;

    SimulatedMaxNetwork(Engine& i_Engine, AdNetworkSettings i_Settings);
    explicit SimulatedMaxNetwork(Engine& i_Engine) : SimulatedMaxNetwork(i_Engine, AdNetworkSettings{}) {}
    ~SimulatedMaxNetwork() override;
    SimulatedMaxNetwork(const SimulatedMaxNetwork&) = delete;
    SimulatedMaxNetwork& operator=(const SimulatedMaxNetwork&) = delete;

    /// Adds a network to the engine and registers it as the engine's MAX client.
    static SimulatedMaxNetwork& Install(Engine& io_Engine, AdNetworkSettings i_Settings);

    // IMaxSdk.
    void SetSdkKey(const std::string& i_SdkKey) override;
    void InitializeSdk() override;
    bool IsInitialized() const override;
    void ShowMediationDebugger() override;
    void CreateBanner(const std::string& i_AdUnitId, eMaxBannerPosition i_Position) override;
    void DestroyBanner(const std::string& i_AdUnitId) override;
    void SetBannerBackgroundColor(const std::string& i_AdUnitId, Color i_Color) override;
    void SetBannerPlacement(const std::string& i_AdUnitId, const std::string& i_Placement) override;
    void ShowBanner(const std::string& i_AdUnitId) override;
    void HideBanner(const std::string& i_AdUnitId) override;
    void LoadInterstitial(const std::string& i_AdUnitId) override;
    bool IsInterstitialReady(const std::string& i_AdUnitId) const override;
    void ShowInterstitial(const std::string& i_AdUnitId, const std::string& i_Placement) override;
    void LoadRewardedAd(const std::string& i_AdUnitId) override;
    bool IsRewardedAdReady(const std::string& i_AdUnitId) const override;
    void ShowRewardedAd(const std::string& i_AdUnitId, const std::string& i_Placement) override;

    // The viewer, as the test ads' buttons (or AutoClose) act. Any thread.
    /// The close button of the full-screen ad: does nothing while it is not shown yet. Closing a
    /// rewarded ad before it paid out forfeits the reward.
    void CloseFullscreenAd();
    /// A tap on the full-screen ad itself (a rewarded ad reports a click).
    void ClickFullscreenAd();
    void CloseMediationDebugger();

    // What is on screen and what the network knows. Any thread.
    AdScreenState ScreenState() const;
    /// A banner view as the network holds it.
    struct BannerInfo {
        AdScreenState::Banner View;
        bool Shown = false;
        bool Loaded = false;
    };
    /// The banner of an ad unit; none when it was never created or was destroyed.
    std::optional<BannerInfo> Banner(const std::string& i_AdUnitId) const;
    AdUnitStatus Unit(const std::string& i_AdUnitId) const;
    std::string SdkKey() const;
    const AdNetworkSettings& Settings() const { return m_Settings; }
    /// A banner, a full-screen ad or the debugger is on screen.
    bool IsAnythingOnScreen() const;
    /// A full-screen ad is on screen or about to be (asked for, not yet displayed).
    bool IsFullscreenAdBusy() const;
    /// Reports not yet delivered.
    std::size_t PendingReports() const;

    /// Blocks until every report due by the published clock has been delivered and its handlers
    /// have returned. With main-thread delivery this is already so after each frame start.
    /// False when i_Timeout ran out first (a handler that does not return).
    bool WaitUntilDelivered(std::chrono::milliseconds i_Timeout = std::chrono::seconds(10));

    /// With lock-step on, each frame waits at its start until the network thread has delivered what
    /// is due, so what it posts lands in the same frame every run (recordings, replays). Main thread.
    void SetLockStep(bool i_LockStep) { m_LockStep = i_LockStep; }

    /// Publishes the engine's real clock, delivers due reports (main-thread mode), closes ads
    /// that AutoClose ends and opens the debugger when asked to.
    void OnFrameBegin(float i_UnscaledDeltaTime) override;
    /// Puts the test ads on screen for the UI's drawing of this frame.
    void OnLateUpdate(float i_DeltaTime, float i_UnscaledDeltaTime) override;
    /// Stops the network thread before the scene goes.
    void OnEngineShutdown() override;

private:
    struct UnitRecord {
        AdUnitStatus Status;
        std::uint64_t Generation = 0; // bumps on destroy, so reports for the old banner are dropped
    };
    struct BannerRecord : BannerInfo {
        std::uint64_t Generation = 0;
    };
    struct FullscreenRecord {
        std::uint64_t Id = 0;
        eAdFormat Format = eAdFormat::Interstitial;
        std::string AdUnitId;
        std::string Placement;
        int Creative = 0;
        double ShownAt = 0;
        bool Visible = false; // false between the show request and the display report
        bool Rewarded = false;
    };
    struct Report {
        double Due;
        std::uint64_t Seq;
        std::function<void()> Deliver; // runs outside the lock
        bool operator>(const Report& i_O) const { return Due != i_O.Due ? Due > i_O.Due : Seq > i_O.Seq; }
    };
    using Lock = std::unique_lock<std::mutex>;

    // Under the lock.
    void Schedule(double i_Delay, std::function<void()> i_Deliver) {
        ScheduleAt(m_Now + i_Delay, std::move(i_Deliver));
    }
    /// Reports scheduled by a report use its due time, not the clock it happens to be delivered at.
    void ScheduleAt(double i_Due, std::function<void()> i_Deliver);
    double Roll();
    UnitRecord& UnitOf(const std::string& i_AdUnitId, eAdFormat i_Format);
    /// Marks the unit loading and rolls the load's outcome: 0, k_NetworkError or k_NoFill.
    int BeginLoad(UnitRecord& io_Unit);
    void StartLoad(const std::string& i_AdUnitId, eAdFormat i_Format);
    void StartShow(const std::string& i_AdUnitId, const std::string& i_Placement, eAdFormat i_Format);
    /// A banner load starting at i_Start (its report comes a latency later), and the next one a
    /// refresh later while the banner lives; a failed refresh keeps the ad already up.
    void LoadBanner(const std::string& i_AdUnitId, std::uint64_t i_Generation, double i_Start);
    void CloseLocked();
    bool DueLocked() const;
    bool IsReady(const std::string& i_AdUnitId, eAdFormat i_Format) const; // takes the lock

    void DeliverDue(); // delivery thread (network or main)
    void NetworkLoop();
    void StopThread();
    static void RunHandler(const std::function<void()>& i_Deliver);

    Engine& m_Engine;
    const AdNetworkSettings m_Settings;
    std::unique_ptr<TestAdViews> m_Views;

    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake; // the network thread: a report is due, or stop
    std::condition_variable m_Idle; // waiters: nothing due is left undelivered
    double m_Now = 0;
    std::priority_queue<Report, std::vector<Report>, std::greater<Report>> m_Reports;
    std::uint64_t m_NextSeq = 1;
    bool m_Delivering = false;
    bool m_Stop = false;
    std::mt19937 m_Dice;
    std::string m_SdkKey;
    bool m_Starting = false;
    bool m_Started = false;
    bool m_Debugger = false;
    bool m_DebuggerOpenedOnStart = false;
    std::map<std::string, UnitRecord> m_Units;
    std::map<std::string, BannerRecord> m_Banners;
    FullscreenRecord m_Fullscreen;
    bool m_HasFullscreen = false;
    std::uint64_t m_NextShowId = 1;
    std::uint64_t m_ForfeitedShowId = 0; // a rewarded showing closed before it paid out
    int m_NextCreative = 1;
    bool m_LockStep = false;
    std::thread m_Thread;
};

} // namespace th
