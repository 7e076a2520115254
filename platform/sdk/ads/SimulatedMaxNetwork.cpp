/*
 * Plays an ad network against the game: each operation changes the records at once and queues its
 * answer as a report with a due time. OnFrameBegin publishes the engine's clock as m_Now and, when
 * the head of the queue is due, runs DeliverDue itself or wakes the network thread to do so. One
 * mutex guards the records, queue, clock and dice; reports run with it released and retake it to
 * change records before raising their event. ScheduleAt, StartLoad, StartShow and CloseLocked
 * expect the caller to hold it, while IsReady and DeliverDue lock for themselves. OnLateUpdate
 * hands the views a copied snapshot.
 */
#include "platform/sdk/ads/SimulatedMaxNetwork.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/core/BackgroundWork.h"
#include "platform/core/Engine.h"
#include "platform/core/HookGuard.h"
#include "platform/sdk/ads/TestAdViews.h"

namespace th {

namespace {
// Shows the first and last four characters only: the key is a credential.
std::string MaskKey(const std::string& i_Key) {
    if (i_Key.empty()) return "(not set)";
    if (i_Key.size() <= 8) return std::string(i_Key.size(), '*');
    return i_Key.substr(0, 4) + "..." + i_Key.substr(i_Key.size() - 4);
}
} // namespace

// Installs a network with default settings when none is registered, so a caller always gets a
// client. A network with other settings has to be installed before the first call here.
IMaxSdk& IMaxSdk::Of(Engine& i_Engine) {
    if (IMaxSdk* sdk = i_Engine.FindSystem<IMaxSdk>()) return *sdk;
    return SimulatedMaxNetwork::Install(i_Engine, AdNetworkSettings{});
}

SimulatedMaxNetwork& SimulatedMaxNetwork::Install(Engine& io_Engine, AdNetworkSettings i_Settings) {
    auto& network = io_Engine.AddSystem<SimulatedMaxNetwork>(io_Engine, std::move(i_Settings));
    io_Engine.AliasSystem<IMaxSdk>(network);
    return network;
}

namespace {
// Where background work has no thread of its own (the page), reports are delivered on the frame.
AdNetworkSettings OnThisPlatform(AdNetworkSettings i_Settings) {
    if (!BackgroundWork::OwnThread()) i_Settings.Thread = eAdNetworkThread::Main;
    return i_Settings;
}
} // namespace

// m_Settings is declared before m_Dice, so the adjusted settings exist when the dice take their
// seed; the same seed and order of rolls repeat the same outcomes. The thread starts last, once
// the members it uses are built and m_Now is set.
SimulatedMaxNetwork::SimulatedMaxNetwork(Engine& i_Engine, AdNetworkSettings i_Settings)
    : m_Engine(i_Engine), m_Settings(OnThisPlatform(std::move(i_Settings))),
      m_Views(std::make_unique<TestAdViews>(i_Engine, *this)), m_Dice(m_Settings.Seed) {
    m_Now = m_Engine.GetTime().RealTime;
    if (m_Settings.Thread == eAdNetworkThread::Network) m_Thread = std::thread([this] { NetworkLoop(); });
}

SimulatedMaxNetwork::~SimulatedMaxNetwork() { StopThread(); }

void SimulatedMaxNetwork::OnEngineShutdown() { StopThread(); }

void SimulatedMaxNetwork::StopThread() {
    {
        // Set under the lock so that the network thread cannot test its wait condition, miss the
        // change and sleep through the notify. The lock is given up before the join, because the
        // thread needs it to see the flag.
        std::lock_guard lock(m_Mutex);
        m_Stop = true;
    }
    m_Wake.notify_all();
    if (m_Thread.joinable()) m_Thread.join();
    m_Idle.notify_all();
}

// ---------------------------------------------------------------------------------------------
// Clock and delivery

void SimulatedMaxNetwork::ScheduleAt(double i_Due, std::function<void()> i_Deliver) {
    // The sequence number breaks ties, so equal due times keep the order they were scheduled in:
    // of two reports due at 1.5, number 4 runs before number 5.
    m_Reports.push(Report{i_Due, m_NextSeq++, std::move(i_Deliver)});
    m_Wake.notify_one();
}

// Keeps the top 24 bits of a 32-bit draw and divides by 2^24, so the result lies in [0, 1):
// 0x80000000 gives 8388608 / 16777216 = 0.5. As 1 is never reached, a share of 1 always hits and a
// share of 0 never does.
double SimulatedMaxNetwork::Roll() { return static_cast<double>(m_Dice() >> 8) / 16777216.0; }

bool SimulatedMaxNetwork::DueLocked() const {
    // The margin absorbs rounding in sums of times: a report due at 0.1 + 0.2 =
    // 0.30000000000000004 counts as due at 0.3.
    return !m_Reports.empty() && m_Reports.top().Due <= m_Now + 1e-9;
}

void SimulatedMaxNetwork::RunHandler(const std::function<void()>& i_Deliver) {
    // A handler that throws must not take the network thread down with it.
    HookGuard::Run("ad network notification", typeid(SimulatedMaxNetwork), i_Deliver);
}

// Runs reports in due order and looks at the queue afresh after each one, so a report that
// schedules another already due has it delivered in the same pass.
void SimulatedMaxNetwork::DeliverDue() {
    Lock lock(m_Mutex);
    while (!m_Stop && DueLocked()) {
        Report next = m_Reports.top();
        m_Reports.pop();
        // The report has left the queue by now, so this flag is what tells WaitUntilDelivered that
        // its handler is still running.
        m_Delivering = true;
        lock.unlock();
        RunHandler(next.Deliver);
        lock.lock();
        m_Delivering = false;
    }
    m_Idle.notify_all();
}

void SimulatedMaxNetwork::NetworkLoop() {
    Lock lock(m_Mutex);
    for (;;) {
        m_Wake.wait(lock, [this] { return m_Stop || DueLocked(); });
        if (m_Stop) return;
        lock.unlock();
        DeliverDue();
        lock.lock();
    }
}

// Also true when the network was stopped with reports left over. In network-thread mode a handler
// must not call this: m_Delivering stays set until the handler returns, so it would wait for
// itself until the timeout.
bool SimulatedMaxNetwork::WaitUntilDelivered(std::chrono::milliseconds i_Timeout) {
    Lock lock(m_Mutex);
    if (m_Settings.Thread == eAdNetworkThread::Main) return true;
    return m_Idle.wait_for(lock, i_Timeout, [this] { return m_Stop || (!m_Delivering && !DueLocked()); });
}

bool SimulatedMaxNetwork::IsFullscreenAdBusy() const {
    std::lock_guard lock(m_Mutex);
    return m_HasFullscreen;
}

std::size_t SimulatedMaxNetwork::PendingReports() const {
    std::lock_guard lock(m_Mutex);
    return m_Reports.size();
}

void SimulatedMaxNetwork::OnFrameBegin(float) {
    bool due = false;
    {
        Lock lock(m_Mutex);
        m_Now = m_Engine.GetTime().RealTime;
        // Opens once per network, so a viewer who closes the debugger does not get it back on the
        // next frame.
        if (m_Started && m_Settings.Debugger && !m_DebuggerOpenedOnStart) {
            m_DebuggerOpenedOnStart = true;
            m_Debugger = true;
        }
        if (m_HasFullscreen && m_Fullscreen.Visible && m_Settings.AutoClose > 0) {
            const double shown = m_Now - m_Fullscreen.ShownAt;
            const double allowed =
                m_Fullscreen.Format == eAdFormat::Rewarded ? m_Settings.RewardAfter : m_Settings.CloseAfter;
            // The larger of the two times counts: with AutoClose 2 and RewardAfter 5 a rewarded ad
            // stays up for 5 s and so still pays out.
            if (shown + 1e-9 >= std::max<double>(m_Settings.AutoClose, allowed)) CloseLocked();
        }
        // Read after CloseLocked, which may have queued a report that is due at once when Latency
        // is 0.
        due = DueLocked();
    }
    if (m_Settings.Thread == eAdNetworkThread::Main) {
        if (due) DeliverDue();
        return;
    }
    if (due) m_Wake.notify_one(); // else the network thread sleeps on
    if (m_LockStep) WaitUntilDelivered();
}

// Once the views exist they are synced on every frame, even with nothing to show, because Sync is
// also what hides them.
void SimulatedMaxNetwork::OnLateUpdate(float, float) {
    // Until something shows there are no views to update.
    if (!m_Views->Root() && !IsAnythingOnScreen()) return;
    m_Views->Sync(ScreenState());
}

bool SimulatedMaxNetwork::IsAnythingOnScreen() const {
    std::lock_guard lock(m_Mutex);
    if (m_Debugger || (m_HasFullscreen && m_Fullscreen.Visible)) return true;
    for (const auto& [id, banner] : m_Banners)
        if (banner.Shown && banner.Loaded) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// SDK

void SimulatedMaxNetwork::SetSdkKey(const std::string& i_SdkKey) {
    std::lock_guard lock(m_Mutex);
    m_SdkKey = i_SdkKey;
}

std::string SimulatedMaxNetwork::SdkKey() const {
    std::lock_guard lock(m_Mutex);
    return m_SdkKey;
}

void SimulatedMaxNetwork::InitializeSdk() {
    std::lock_guard lock(m_Mutex);
    // m_Starting is never cleared, so a repeated call, before or after the start, raises no second
    // event.
    if (m_Starting || m_Started) return;
    m_Starting = true;
    Schedule(m_Settings.Latency, [this] {
        {
            std::lock_guard inner(m_Mutex);
            m_Started = true;
        }
        OnSdkInitializedEvent.Raise(MaxSdkConfiguration{});
    });
}

bool SimulatedMaxNetwork::IsInitialized() const {
    std::lock_guard lock(m_Mutex);
    return m_Started;
}

void SimulatedMaxNetwork::ShowMediationDebugger() {
    std::lock_guard lock(m_Mutex);
    m_Debugger = true;
}

void SimulatedMaxNetwork::CloseMediationDebugger() {
    std::lock_guard lock(m_Mutex);
    m_Debugger = false;
}

// The outcome is fixed here and reported later. Fill is rolled only when the load did not fail:
// LoadFail 0.1 and Fill 0.8 give 10% network errors, 0.9 x 0.2 = 18% no fill and 72% ads.
int SimulatedMaxNetwork::BeginLoad(UnitRecord& io_Unit) {
    io_Unit.Status.State = eAdUnitState::Loading;
    ++io_Unit.Status.Loads;
    if (Roll() < m_Settings.LoadFail) return k_NetworkError;
    return Roll() < m_Settings.Fill ? 0 : k_NoFill;
}

bool SimulatedMaxNetwork::IsReady(const std::string& i_AdUnitId, eAdFormat i_Format) const {
    std::lock_guard lock(m_Mutex);
    auto it = m_Units.find(i_AdUnitId);
    return it != m_Units.end() && it->second.Status.Format == i_Format &&
           it->second.Status.State == eAdUnitState::Ready;
}

// Creates the record on first use and overwrites the format with that of the latest call. The
// reference stays valid while other units are added, since std::map does not move its elements.
SimulatedMaxNetwork::UnitRecord& SimulatedMaxNetwork::UnitOf(const std::string& i_AdUnitId,
                                                             eAdFormat i_Format) {
    UnitRecord& unit = m_Units[i_AdUnitId];
    unit.Status.AdUnitId = i_AdUnitId;
    unit.Status.Format = i_Format;
    return unit;
}

// ---------------------------------------------------------------------------------------------
// Banners

void SimulatedMaxNetwork::CreateBanner(const std::string& i_AdUnitId, eMaxBannerPosition i_Position) {
    std::lock_guard lock(m_Mutex);
    UnitRecord& unit = UnitOf(i_AdUnitId, eAdFormat::Banner);
    BannerRecord& banner = m_Banners[i_AdUnitId];
    // Creating a banner again starts over: hidden, not loaded, and without the colour or placement
    // set earlier.
    banner = BannerRecord{};
    banner.View.AdUnitId = i_AdUnitId;
    banner.View.Position = i_Position;
    // The count lives in the unit record, which outlasts the banner. Create, destroy and create
    // again give 1, 2 and 3, so a report still queued for banner 1 no longer matches.
    banner.Generation = ++unit.Generation;
    LoadBanner(i_AdUnitId, banner.Generation, m_Now);
}

void SimulatedMaxNetwork::LoadBanner(const std::string& i_AdUnitId, std::uint64_t i_Generation,
                                     double i_Start) {
    const int code = BeginLoad(m_Units[i_AdUnitId]);
    ScheduleAt(i_Start + m_Settings.Latency, [this, i_AdUnitId, i_Generation, code] {
        {
            std::lock_guard lock(m_Mutex);
            auto it = m_Banners.find(i_AdUnitId);
            // Leaves the whole report, so a banner that is gone or replaced raises no event
            // either.
            if (it == m_Banners.end() || it->second.Generation != i_Generation) return;
            UnitRecord& record = m_Units[i_AdUnitId];
            record.Status.LastErrorCode = code;
            if (code == 0) {
                it->second.Loaded = true;
                it->second.View.Creative = m_NextCreative++;
            }
            // A banner that already has an ad counts as ready even when this refresh failed;
            // LastErrorCode then holds the failure.
            record.Status.State = it->second.Loaded ? eAdUnitState::Ready : eAdUnitState::Failed;
        }
        if (code != 0) OnBannerAdLoadFailedEvent.Raise(i_AdUnitId, code);
    });
    if (m_Settings.BannerRefresh <= 0) return;
    // Counted from the planned start, so late frames do not shift the rhythm. With a refresh of 10
    // and a latency of 0.5 from time 0, a clock that jumps to 25 delivers the reports of 0.5, 10,
    // 10.5, 20 and 20.5 in one pass.
    const double next = i_Start + m_Settings.BannerRefresh;
    ScheduleAt(next, [this, i_AdUnitId, i_Generation, next] {
        std::lock_guard lock(m_Mutex);
        auto it = m_Banners.find(i_AdUnitId);
        if (it != m_Banners.end() && it->second.Generation == i_Generation)
            LoadBanner(i_AdUnitId, i_Generation, next);
    });
}

void SimulatedMaxNetwork::DestroyBanner(const std::string& i_AdUnitId) {
    std::lock_guard lock(m_Mutex);
    if (m_Banners.erase(i_AdUnitId) == 0) return;
    UnitRecord& unit = m_Units[i_AdUnitId];
    ++unit.Generation;
    unit.Status.State = eAdUnitState::Idle;
}

void SimulatedMaxNetwork::SetBannerBackgroundColor(const std::string& i_AdUnitId, Color i_Color) {
    std::lock_guard lock(m_Mutex);
    // Without a banner the colour is dropped, not kept for a later CreateBanner. The placement,
    // show and hide calls below treat an unknown unit the same way.
    if (auto it = m_Banners.find(i_AdUnitId); it != m_Banners.end()) it->second.View.Background = i_Color;
}

void SimulatedMaxNetwork::SetBannerPlacement(const std::string& i_AdUnitId, const std::string& i_Placement) {
    std::lock_guard lock(m_Mutex);
    if (auto it = m_Banners.find(i_AdUnitId); it != m_Banners.end()) it->second.View.Placement = i_Placement;
}

void SimulatedMaxNetwork::ShowBanner(const std::string& i_AdUnitId) {
    std::lock_guard lock(m_Mutex);
    // May come before the ad has loaded: the flag is kept, and the banner appears once Loaded is
    // set as well.
    if (auto it = m_Banners.find(i_AdUnitId); it != m_Banners.end()) it->second.Shown = true;
}

void SimulatedMaxNetwork::HideBanner(const std::string& i_AdUnitId) {
    std::lock_guard lock(m_Mutex);
    if (auto it = m_Banners.find(i_AdUnitId); it != m_Banners.end()) it->second.Shown = false;
}

std::optional<SimulatedMaxNetwork::BannerInfo>
SimulatedMaxNetwork::Banner(const std::string& i_AdUnitId) const {
    std::lock_guard lock(m_Mutex);
    auto it = m_Banners.find(i_AdUnitId);
    if (it == m_Banners.end()) return std::nullopt;
    return static_cast<const BannerInfo&>(it->second);
}

// ---------------------------------------------------------------------------------------------
// Full-screen ads

void SimulatedMaxNetwork::StartLoad(const std::string& i_AdUnitId, eAdFormat i_Format) {
    UnitRecord& unit = UnitOf(i_AdUnitId, i_Format);
    // A load while one runs, while an ad waits or while it shows is a no-op, as on the real network.
    if (unit.Status.State == eAdUnitState::Loading || unit.Status.State == eAdUnitState::Ready ||
        unit.Status.State == eAdUnitState::Showing)
        return;
    const int code = BeginLoad(unit);
    const std::uint64_t generation = unit.Generation;
    Schedule(m_Settings.Latency, [this, i_AdUnitId, i_Format, code, generation] {
        {
            std::lock_guard lock(m_Mutex);
            UnitRecord& record = m_Units[i_AdUnitId];
            if (record.Generation != generation || record.Status.State != eAdUnitState::Loading) return;
            record.Status.State = code == 0 ? eAdUnitState::Ready : eAdUnitState::Failed;
            record.Status.LastErrorCode = code;
        }
        // The lock is released by now, so a handler may show the ad or start another load right
        // away.
        const bool interstitial = i_Format == eAdFormat::Interstitial;
        if (code == 0)
            (interstitial ? OnInterstitialLoadedEvent : OnRewardedAdLoadedEvent).Raise(i_AdUnitId);
        else
            (interstitial ? OnInterstitialLoadFailedEvent : OnRewardedAdLoadFailedEvent)
                .Raise(i_AdUnitId, code);
    });
}

void SimulatedMaxNetwork::LoadInterstitial(const std::string& i_AdUnitId) {
    std::lock_guard lock(m_Mutex);
    StartLoad(i_AdUnitId, eAdFormat::Interstitial);
}

void SimulatedMaxNetwork::LoadRewardedAd(const std::string& i_AdUnitId) {
    std::lock_guard lock(m_Mutex);
    StartLoad(i_AdUnitId, eAdFormat::Rewarded);
}

bool SimulatedMaxNetwork::IsInterstitialReady(const std::string& i_AdUnitId) const {
    return IsReady(i_AdUnitId, eAdFormat::Interstitial);
}

bool SimulatedMaxNetwork::IsRewardedAdReady(const std::string& i_AdUnitId) const {
    return IsReady(i_AdUnitId, eAdFormat::Rewarded);
}

void SimulatedMaxNetwork::ShowInterstitial(const std::string& i_AdUnitId, const std::string& i_Placement) {
    std::lock_guard lock(m_Mutex);
    StartShow(i_AdUnitId, i_Placement, eAdFormat::Interstitial);
}

void SimulatedMaxNetwork::ShowRewardedAd(const std::string& i_AdUnitId, const std::string& i_Placement) {
    std::lock_guard lock(m_Mutex);
    StartShow(i_AdUnitId, i_Placement, eAdFormat::Rewarded);
}

void SimulatedMaxNetwork::StartShow(const std::string& i_AdUnitId, const std::string& i_Placement,
                                    eAdFormat i_Format) {
    UnitRecord& unit = UnitOf(i_AdUnitId, i_Format);
    // The scheduled report outlives this call and therefore copies what it needs; the capture by
    // reference serves only the direct calls below.
    auto failDisplay = [&](int i_Code) {
        unit.Status.LastErrorCode = i_Code;
        Schedule(m_Settings.Latency, [this, i_AdUnitId, i_Format, i_Code] {
            (i_Format == eAdFormat::Interstitial ? OnInterstitialAdFailedToDisplayEvent
                                                 : OnRewardedAdFailedToDisplayEvent)
                .Raise(i_AdUnitId, i_Code);
        });
    };
    // Tested before readiness and without touching the state, so a ready ad stays ready when
    // another one holds the screen.
    if (m_HasFullscreen) return failDisplay(k_AlreadyShowing);
    if (unit.Status.State != eAdUnitState::Ready) return failDisplay(k_NotReady);
    // The ad is used up by the show, whether it displays or not.
    if (Roll() < m_Settings.DisplayFail) {
        unit.Status.State = eAdUnitState::Idle;
        return failDisplay(k_DisplayFailed);
    }
    unit.Status.State = eAdUnitState::Showing;
    ++unit.Status.Shows;
    // Taken at the request and not at the display, so a second show asked for during the latency
    // is refused.
    m_HasFullscreen = true;
    m_Fullscreen = FullscreenRecord{};
    m_Fullscreen.Id = m_NextShowId++;
    m_Fullscreen.Format = i_Format;
    m_Fullscreen.AdUnitId = i_AdUnitId;
    m_Fullscreen.Placement = i_Placement;
    m_Fullscreen.Creative = m_NextCreative++;
    const std::uint64_t id = m_Fullscreen.Id;
    // The planned time also starts the countdown: asked for at 10 with a latency of 0.5, the ad
    // counts from 10.5 even if a frame at 10.52 delivers the report, and with RewardAfter 5 the
    // reward falls due at 15.5.
    const double shownAt = m_Now + m_Settings.Latency;
    ScheduleAt(shownAt, [this, id, shownAt, i_AdUnitId, i_Format] {
        {
            std::lock_guard lock(m_Mutex);
            if (!m_HasFullscreen || m_Fullscreen.Id != id) return;
            m_Fullscreen.Visible = true;
            m_Fullscreen.ShownAt = shownAt;
            if (i_Format == eAdFormat::Rewarded) {
                // Earned once watched long enough; it is reported even when the viewer closes the
                // ad in the same moment, but not after a close before then.
                ScheduleAt(shownAt + m_Settings.RewardAfter, [this, id, i_AdUnitId] {
                    {
                        std::lock_guard inner(m_Mutex);
                        if (m_ForfeitedShowId == id) return;
                        // By now the ad may be closed or another one may be up, so the mark goes
                        // only to the showing that earned it.
                        if (m_HasFullscreen && m_Fullscreen.Id == id) m_Fullscreen.Rewarded = true;
                    }
                    OnRewardedAdReceivedRewardEvent.Raise(i_AdUnitId, MaxReward{});
                });
            }
        }
        (i_Format == eAdFormat::Interstitial ? OnInterstitialDisplayedEvent : OnRewardedAdDisplayedEvent)
            .Raise(i_AdUnitId);
    });
}

void SimulatedMaxNetwork::CloseFullscreenAd() {
    std::lock_guard lock(m_Mutex);
    CloseLocked();
}

void SimulatedMaxNetwork::CloseLocked() {
    if (!m_HasFullscreen || !m_Fullscreen.Visible) return;
    const double shown = m_Now - m_Fullscreen.ShownAt + 1e-9;
    if (m_Fullscreen.Format == eAdFormat::Interstitial && shown < m_Settings.CloseAfter)
        return; // no close button yet
    // Noted by id, because the reward report stays queued and checks it when due. For an ad shown
    // at 10.5 with RewardAfter 5, a close at 14 comes after 3.5 s and forfeits; a close at 16 does
    // not.
    if (m_Fullscreen.Format == eAdFormat::Rewarded && shown < m_Settings.RewardAfter)
        m_ForfeitedShowId = m_Fullscreen.Id;
    const std::string adUnit = m_Fullscreen.AdUnitId;
    const eAdFormat format = m_Fullscreen.Format;
    // The screen and the unit are free at once, so the next ad may be loaded or shown before the
    // hidden event arrives a latency later.
    m_HasFullscreen = false;
    m_Units[adUnit].Status.State = eAdUnitState::Idle;
    Schedule(m_Settings.Latency, [this, adUnit, format] {
        (format == eAdFormat::Interstitial ? OnInterstitialHiddenEvent : OnRewardedAdHiddenEvent)
            .Raise(adUnit);
    });
}

void SimulatedMaxNetwork::ClickFullscreenAd() {
    std::lock_guard lock(m_Mutex);
    if (!m_HasFullscreen || !m_Fullscreen.Visible || m_Fullscreen.Format != eAdFormat::Rewarded) return;
    const std::string adUnit = m_Fullscreen.AdUnitId;
    Schedule(m_Settings.Latency, [this, adUnit] { OnRewardedAdClickedEvent.Raise(adUnit); });
}

// ---------------------------------------------------------------------------------------------
// Inspection

AdUnitStatus SimulatedMaxNetwork::Unit(const std::string& i_AdUnitId) const {
    std::lock_guard lock(m_Mutex);
    auto it = m_Units.find(i_AdUnitId);
    if (it == m_Units.end()) {
        AdUnitStatus none;
        none.AdUnitId = i_AdUnitId;
        return none;
    }
    return it->second.Status;
}

AdScreenState SimulatedMaxNetwork::ScreenState() const {
    std::lock_guard lock(m_Mutex);
    AdScreenState s;
    // The map is sorted by ad unit id, and so is this list; TestAdViews draws its first entry
    // only.
    for (const auto& [id, banner] : m_Banners)
        if (banner.Shown && banner.Loaded) s.Banners.push_back(banner.View);
    if (m_HasFullscreen && m_Fullscreen.Visible) {
        s.HasFullscreen = true;
        s.Ad.Format = m_Fullscreen.Format;
        s.Ad.AdUnitId = m_Fullscreen.AdUnitId;
        s.Ad.Placement = m_Fullscreen.Placement;
        s.Ad.Creative = m_Fullscreen.Creative;
        s.Ad.SecondsShown = static_cast<float>(m_Now - m_Fullscreen.ShownAt);
        s.Ad.Rewarded = m_Fullscreen.Rewarded;
        if (m_Fullscreen.Format == eAdFormat::Rewarded) {
            // A rewarded ad can be closed from the start, at the price of its reward.
            s.Ad.CanClose = true;
            s.Ad.RewardIn = std::max(0.f, m_Settings.RewardAfter - s.Ad.SecondsShown);
        } else {
            s.Ad.CanClose = s.Ad.SecondsShown + 1e-6f >= m_Settings.CloseAfter;
            s.Ad.CloseIn = std::max(0.f, m_Settings.CloseAfter - s.Ad.SecondsShown);
        }
    }
    s.Debugger = m_Debugger;
    if (!m_Debugger) return s;
    s.Started = m_Started;
    s.SdkKeyShown = MaskKey(m_SdkKey);
    s.Settings = m_Settings.ToString();
    for (const auto& [id, unit] : m_Units) s.Units.push_back(unit.Status);
    return s;
}

} // namespace th
