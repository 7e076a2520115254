#pragma once
// Whether a level end shows an interstitial: every Nth completed and every Mth failed level
// (counted apart, an ad owed while the cool-down runs or nothing is loaded), or, in the time-based
// mode, any level end once the cool-down is over. Driven by the remote values and the storage's
// interstitial cool-down counter; nothing is kept across runs.
#include <cstdint>

namespace VelmoraSDKSlim {

class AdsManager;

/// Created with the ads manager and reached as its InterstitialHandler. Main thread.
class InterstitialHandler {
public:
    enum class InterstitialType : std::int32_t { LevelFailed = 0, LevelCompleted = 1, TimeBased = 2 };

    explicit InterstitialHandler(AdsManager& i_Owner) : m_Owner(i_Owner) {}

    /// The one entry point: shows an interstitial through the ads manager when the pacing allows.
    void TryShowInterstitial(InterstitialType i_InterstitialType);

    // Inputs, read afresh at every use.
    /// The analytics manager's level number.
    int CurrentLevel() const;
    bool IsInterstitialRemotelyEnabled() const;
    int InterstitialMinLevel() const;
    bool IsInterstitialRemoteLevelFailedCounterPositive() const;
    bool IsInterstitialRemoteLevelCompletedCounterPositive() const;
    /// Whole seconds left on the storage's cool-down.
    int InterstitialCoolDownCounter() const;
    bool IsInterstitialCoolDownSatisfied() const { return InterstitialCoolDownCounter() <= 0; }
    int InterstitialCoolDown() const;

    /// A negative count is reloaded from the remote value (and kept) before it is returned.
    int InterstitialLevelFailedCounter();
    void SetInterstitialLevelFailedCounter(int i_Counter) { m_InterstitialLevelFailedCounter = i_Counter; }
    int InterstitialLevelCompleteCounter();
    void SetInterstitialLevelCompleteCounter(int i_Counter) {
        m_InterstitialLevelCompleteCounter = i_Counter;
    }

    // Per type: failed and completed act on their counters; any other type answers false and 0.
    bool IsInterstitialRemoteCounterPositive(InterstitialType i_InterstitialType) const;
    void DecreaseInterstitialCounter(InterstitialType i_InterstitialType);
    int GetInterstitialCounter(InterstitialType i_InterstitialType);
    void SetInterstitialCounter(InterstitialType i_InterstitialType, int i_Counter);

    /// An interstitial is owed and shows at the next level end that allows it.
    bool IsInterstitialPendingToShow() const { return m_IsInterstitialPendingToShow; }

private:
    void tryShowInterstitial(InterstitialType i_InterstitialType);
    void tryShowInterstitialTimedBased();
    void showPendingInterstitial();
    void ShowThroughAdsManager();

    AdsManager& m_Owner;
    int m_InterstitialLevelFailedCounter = -1;
    int m_InterstitialLevelCompleteCounter = -1;
    bool m_IsInterstitialPendingToShow = false;
};

} // namespace VelmoraSDKSlim
