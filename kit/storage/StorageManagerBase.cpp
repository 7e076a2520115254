/*
 * Passes the player's lasting values straight through to the preference store and keeps session
 * values in members. Session setters also drive the stored values: a new level, a better score or
 * a higher attempt count updates the matching stored entries. The level and attempt setters
 * compare with the old session value before overwriting it, since that comparison decides whether
 * stored counters change.
 */
#include "kit/storage/StorageManagerBase.h"

#include <limits>

#include "kit/core/ManagerAccess.h"
#include "kit/core/ManagersBase.h"
#include "kit/storage/PreferenceStore.h"
#include "platform/core/Log.h"
#include "platform/device/IPreferenceStore.h"
#include "platform/device/PreferencesSystem.h"
#include "platform/device/UrlOpener.h"

namespace VelmoraSDKSlim {

StorageManagerBase& RootStorage() {
    return RequireManager<StorageManagerBase>(Root().Storage.Component(), "Storage");
}

// Uses the engine this component belongs to, whereas PrefsBool asks for the current engine.
th::IPreferenceStore& StorageManagerBase::Store() const { return PreferenceStore::Of(GetEngine()); }

int StorageManagerBase::GetIntKey(const char* i_Key, int i_Default) const {
    return Store().GetInt(i_Key, i_Default);
}
void StorageManagerBase::SetIntKey(const char* i_Key, int i_Value) { Store().SetInt(i_Key, i_Value); }
bool StorageManagerBase::GetBoolKey(const char* i_Key, bool i_Default) const {
    // The default takes the same 1/0 route as a stored value, so an absent key with default true
    // yields 1 and reads true.
    return Store().GetInt(i_Key, i_Default ? 1 : 0) == 1;
}
void StorageManagerBase::SetBoolKey(const char* i_Key, bool i_Value) {
    Store().SetInt(i_Key, i_Value ? 1 : 0);
}

int StorageManagerBase::CountedUp(int i_Value) {
    return i_Value == std::numeric_limits<int>::max() ? i_Value : i_Value + 1;
}

int StorageManagerBase::GameLaunchCount() const { return GetIntKey(k_GameLaunchCountKey, 0); }
void StorageManagerBase::SetGameLaunchCount(int i_Value) { SetIntKey(k_GameLaunchCountKey, i_Value); }
int StorageManagerBase::CurrentLevelAttempts() const { return GetIntKey(k_CurrentLevelAttemptsKey, 0); }
void StorageManagerBase::SetCurrentLevelAttempts(int i_Value) {
    SetIntKey(k_CurrentLevelAttemptsKey, i_Value);
}
int StorageManagerBase::TotalAttempts() const { return GetIntKey(k_TotalAttemptsKey, 0); }
void StorageManagerBase::SetTotalAttempts(int i_Value) { SetIntKey(k_TotalAttemptsKey, i_Value); }
int StorageManagerBase::TotalGameWins() const { return GetIntKey(k_TotalGameWinsKey, 0); }
void StorageManagerBase::SetTotalGameWins(int i_Value) { SetIntKey(k_TotalGameWinsKey, i_Value); }
int StorageManagerBase::HighScore() const { return GetIntKey(k_HighScoreKey, 0); }
void StorageManagerBase::SetHighScore(int i_Value) { SetIntKey(k_HighScoreKey, i_Value); }
// The default is a scene setting and is not written back, so changing DefaultStartlevel changes
// this result until a level is stored.
int StorageManagerBase::HighScoreLevel() const { return GetIntKey(k_HighScoreLevelKey, DefaultStartlevel); }
void StorageManagerBase::SetHighScoreLevel(int i_Value) { SetIntKey(k_HighScoreLevelKey, i_Value); }
bool StorageManagerBase::IsVibrationOn() const { return GetBoolKey(k_IsVibrationOnKey, true); }
void StorageManagerBase::SetIsVibrationOn(bool i_Value) { SetBoolKey(k_IsVibrationOnKey, i_Value); }
bool StorageManagerBase::IsMusicMuted() const { return GetBoolKey(k_IsMusicMutedKey, false); }
void StorageManagerBase::SetIsMusicMuted(bool i_Value) { SetBoolKey(k_IsMusicMutedKey, i_Value); }
bool StorageManagerBase::IsSFXMuted() const { return GetBoolKey(k_IsSFXMutedKey, false); }
void StorageManagerBase::SetIsSFXMuted(bool i_Value) { SetBoolKey(k_IsSFXMutedKey, i_Value); }
int StorageManagerBase::TotalVideosWatched() const { return GetIntKey(k_TotalVideosWatchedKey, 0); }
void StorageManagerBase::SetTotalVideosWatched(int i_Value) { SetIntKey(k_TotalVideosWatchedKey, i_Value); }
int StorageManagerBase::TotalInterstitialsWatched() const {
    return GetIntKey(k_TotalInterstitialsWatchedKey, 0);
}
void StorageManagerBase::SetTotalInterstitialsWatched(int i_Value) {
    SetIntKey(k_TotalInterstitialsWatchedKey, i_Value);
}

void StorageManagerBase::ApplyCurrentLevel(int i_Value) {
    // Must run before m_CurrentLevel is overwritten. Setting the same level again, as on a retry,
    // keeps its attempt count.
    if (i_Value != m_CurrentLevel) SetCurrentLevelAttempts(0);
    m_CurrentLevel = i_Value;
    // With nothing stored and DefaultStartlevel 1, level 1 writes nothing and level 3 stores 3.
    // Going back to a lower level leaves the record alone.
    if (HighScoreLevel() < i_Value) SetHighScoreLevel(i_Value);
}

void StorageManagerBase::SetCurrentScore(int i_Value) {
    m_CurrentScore = i_Value;
    if (HighScore() < i_Value) SetHighScore(i_Value);
}

void StorageManagerBase::SetGameOverSessionAttempts(int i_Value) {
    // Any rise counts as one attempt, whatever its size: going from 1 to 4 adds one to each stored
    // counter. An equal or lower value is only recorded, so after a reset to 0 the next rise
    // counts again.
    if (i_Value > m_GameOverSessionAttempts) {
        SetCurrentLevelAttempts(CountedUp(CurrentLevelAttempts()));
        SetTotalAttempts(CountedUp(TotalAttempts()));
        m_IsFirstAttempt = false;
    }
    m_GameOverSessionAttempts = i_Value;
}

void StorageManagerBase::SetGameWonSessionAttempts(int i_Value) {
    // Same rule as for game-over attempts, but the level and total attempt counters are left
    // untouched by a win.
    if (i_Value > m_GameWonSessionAttempts) {
        m_IsFirstAttempt = false;
        SetTotalGameWins(CountedUp(TotalGameWins()));
    }
    m_GameWonSessionAttempts = i_Value;
}

void StorageManagerBase::TickInterstitialCoolDown(float i_GameDeltaTime) {
    if (InterstitialCoolDownCounter <= 0) return;
    m_Timer += i_GameDeltaTime;
    // With frames of 0.4 s the sum goes 0.4, 0.8, 1.2, and the third frame lowers the counter by
    // one. A single 3 s frame also lowers it by only one, and a sum of exactly 1 does not count
    // yet.
    if (m_Timer > 1.0f) {
        m_Timer = 0;
        --InterstitialCoolDownCounter;
    }
}

// Session members keep their values; the persistent getters return their defaults until something
// is stored again.
void StorageManagerBase::ClearPrefs() { Store().DeleteAll(); }

bool StorageManagerBase::OpenPersistentPath() {
    const std::filesystem::path folder = th::PreferencesSystem::PersistentFolder(GetEngine());
    th::IUrlOpener* opener = m_UrlOpener;
    if (!opener) {
        // Made on first need and kept for later calls; an opener given to SetUrlOpener() takes
        // precedence over it.
        if (!m_DesktopOpener) m_DesktopOpener = std::make_unique<th::UrlOpener>();
        opener = m_DesktopOpener.get();
    }
    // The folder goes to the opener as one argument; nothing here is run through a shell.
    return opener->OpenUrl("file://" + folder.string());
}

} // namespace VelmoraSDKSlim
