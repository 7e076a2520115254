/*
 * Decides at a level end whether to ask the ads manager for an interstitial. TryShowInterstitial
 * applies the remote switch and minimum level, then takes either the time-based path, which looks
 * only at the cool-down, or the counted path. The counted path counts down one counter per type,
 * and at zero either shows the ad or marks it as owed. The owed flag is shared by both types, so
 * an ad earned by failed levels can appear after a completed one.
 */
#include "kit/ads/InterstitialHandler.h"

#include "kit/ads/AdsManager.h"
#include "kit/config/Constants.h"
#include "kit/core/IKitAnalytics.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "kit/storage/StorageManagerBase.h"

namespace VelmoraSDKSlim {

int InterstitialHandler::CurrentLevel() const { return RootAnalytics().CurrentLevel(); }

bool InterstitialHandler::IsInterstitialRemotelyEnabled() const {
    return RootRemoteSettings().FirebaseRemoteConfig.IsInterstitialEnabled.Value();
}
int InterstitialHandler::InterstitialMinLevel() const {
    return RootRemoteSettings().FirebaseRemoteConfig.InterstitialMinLevel.Value();
}
bool InterstitialHandler::IsInterstitialRemoteLevelFailedCounterPositive() const {
    return RootRemoteSettings().FirebaseRemoteConfig.InterstitialLevelFailedCounter.Value() > 0;
}
bool InterstitialHandler::IsInterstitialRemoteLevelCompletedCounterPositive() const {
    return RootRemoteSettings().FirebaseRemoteConfig.InterstitialLevelCompleteCounter.Value() > 0;
}
int InterstitialHandler::InterstitialCoolDownCounter() const {
    return RootStorage().InterstitialCoolDownCounter;
}
int InterstitialHandler::InterstitialCoolDown() const {
    return RootRemoteSettings().FirebaseRemoteConfig.InterstitialCoolDown.Value();
}

// Negative means "start a new cycle", so setting -1 elsewhere is how a cycle is restarted. The
// remote value is read only at that moment; a change to it in mid-cycle takes effect with the next
// reload.
int InterstitialHandler::InterstitialLevelFailedCounter() {
    if (m_InterstitialLevelFailedCounter < 0)
        m_InterstitialLevelFailedCounter =
            RootRemoteSettings().FirebaseRemoteConfig.InterstitialLevelFailedCounter.Value();
    return m_InterstitialLevelFailedCounter;
}

int InterstitialHandler::InterstitialLevelCompleteCounter() {
    if (m_InterstitialLevelCompleteCounter < 0)
        m_InterstitialLevelCompleteCounter =
            RootRemoteSettings().FirebaseRemoteConfig.InterstitialLevelCompleteCounter.Value();
    return m_InterstitialLevelCompleteCounter;
}

bool InterstitialHandler::IsInterstitialRemoteCounterPositive(InterstitialType i_InterstitialType) const {
    switch (i_InterstitialType) {
        case InterstitialType::LevelFailed: return IsInterstitialRemoteLevelFailedCounterPositive();
        case InterstitialType::LevelCompleted: return IsInterstitialRemoteLevelCompletedCounterPositive();
        default: return false;
    }
}

void InterstitialHandler::DecreaseInterstitialCounter(InterstitialType i_InterstitialType) {
    switch (i_InterstitialType) {
        case InterstitialType::LevelFailed:
            SetInterstitialLevelFailedCounter(InterstitialLevelFailedCounter() - 1);
            break;
        case InterstitialType::LevelCompleted:
            SetInterstitialLevelCompleteCounter(InterstitialLevelCompleteCounter() - 1);
            break;
        default: break;
    }
}

int InterstitialHandler::GetInterstitialCounter(InterstitialType i_InterstitialType) {
    switch (i_InterstitialType) {
        case InterstitialType::LevelFailed: return InterstitialLevelFailedCounter();
        case InterstitialType::LevelCompleted: return InterstitialLevelCompleteCounter();
        default: return 0;
    }
}

void InterstitialHandler::SetInterstitialCounter(InterstitialType i_InterstitialType, int i_Counter) {
    switch (i_InterstitialType) {
        case InterstitialType::LevelFailed: SetInterstitialLevelFailedCounter(i_Counter); break;
        case InterstitialType::LevelCompleted: SetInterstitialLevelCompleteCounter(i_Counter); break;
        default: break;
    }
}

void InterstitialHandler::TryShowInterstitial(InterstitialType i_InterstitialType) {
    if (!IsInterstitialRemotelyEnabled()) return;
    // The minimum level itself qualifies: with a minimum of 5, level 4 stops here and level 5 goes
    // on. Level ends stopped here don't move the counters either.
    if (CurrentLevel() < InterstitialMinLevel()) return;
    switch (i_InterstitialType) {
        case InterstitialType::TimeBased: tryShowInterstitialTimedBased(); break;
        case InterstitialType::LevelCompleted:
        case InterstitialType::LevelFailed: tryShowInterstitial(i_InterstitialType); break;
        default: break;
    }
}

// Neither counters nor an owed ad: a level end that finds nothing loaded shows nothing (the ads
// manager asks for a load).
void InterstitialHandler::tryShowInterstitialTimedBased() {
    if (IsInterstitialCoolDownSatisfied()) ShowThroughAdsManager();
}

void InterstitialHandler::tryShowInterstitial(InterstitialType i_InterstitialType) {
    // An owed ad takes this level end, and nothing is counted while one is owed.
    if (m_IsInterstitialPendingToShow) {
        showPendingInterstitial();
        return;
    }
    // A remote value of 0 turns this type off. Without the test, a fresh counter would go from 0
    // to -1, reload as 0 and look due at every level end.
    if (!IsInterstitialRemoteCounterPositive(i_InterstitialType)) return;
    DecreaseInterstitialCounter(i_InterstitialType);
    // With a remote value of 3, a fresh counter reloads as 3 and reads 2, 1 and 0 over three level
    // ends, so the third one gets past this line.
    if (GetInterstitialCounter(i_InterstitialType) != 0) return;
    if (!IsInterstitialCoolDownSatisfied()) {
        // The next cycle is prepared now, but it starts counting only after the owed ad has been
        // shown, because owed ads return earlier.
        SetInterstitialCounter(i_InterstitialType, -1);
        m_IsInterstitialPendingToShow = true;
    } else if (m_Owner.IsInterstitialLoaded()) {
        ShowThroughAdsManager();
        SetInterstitialCounter(i_InterstitialType, -1);
    } else {
        // Once the owed ad is shown, the next counted level end takes 0 to -1 and the read after
        // it reloads the remote value. With 3, that level end only restarts the cycle and the ad
        // falls due three level ends later.
        m_IsInterstitialPendingToShow = true; // the counter stays at 0
    }
}

void InterstitialHandler::showPendingInterstitial() {
    // If either condition fails the flag stays set, so the ad is tried again at the next level end
    // of either counted type.
    if (!m_IsInterstitialPendingToShow || !IsInterstitialCoolDownSatisfied() ||
        !m_Owner.IsInterstitialLoaded())
        return;
    ShowThroughAdsManager();
    m_IsInterstitialPendingToShow = false;
}

void InterstitialHandler::ShowThroughAdsManager() {
    // No callbacks and no placement are supplied, so this class gets no word of the outcome; its
    // counters and flag change whether or not the ad is really displayed.
    m_Owner.ShowInterstitial(nullptr, Constants::k_None, nullptr, nullptr, nullptr);
}

} // namespace VelmoraSDKSlim
