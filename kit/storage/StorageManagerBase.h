#pragma once
// The player's progress, lifetime counters and sound/vibration settings in the preference store, and
// the values that live only for the session. The first manager created, so every other manager can
// read it during its own creation.
#include <memory>

#include "kit/core/ExecutionOrderAttribute.h"
#include "kit/core/ManagerTypes.h"
#include "kit/core/Singleton.h"
#include "platform/core/IStateHashed.h"
#include "platform/core/StateHasher.h"
#include "platform/device/IUrlOpener.h"

namespace th {
class IPreferenceStore;
}

namespace VelmoraSDKSlim {

/// Persistent properties read and write their key on every access (no cache); a missing key reads as
/// its default. Booleans are stored as 1/0 and read true only when exactly 1. Session properties
/// start at their construction values on every start-up and are never stored.
/// Every virtual hook is defined here in the header: the singleton base needs the complete game
/// class, which only the game's translation units see. Main thread only.
class StorageManagerBase : public Singleton<::StorageManager>, public th::IStateHashed {
public:
    VELMORA_EXECUTION_ORDER(eExecutionOrder::StorageManager);

    static constexpr const char* k_GameLaunchCountKey = "GameLaunchCount";
    static constexpr const char* k_CurrentLevelAttemptsKey = "CurrentLevelAttempts";
    static constexpr const char* k_TotalAttemptsKey = "TotalAttempts";
    static constexpr const char* k_TotalGameWinsKey = "TotalGameWins";
    static constexpr const char* k_HighScoreKey = "HighScore";
    static constexpr const char* k_HighScoreLevelKey = "HighScoreLevel";
    static constexpr const char* k_IsVibrationOnKey = "IsVibrationOn";
    static constexpr const char* k_IsMusicMutedKey = "IsMusicMuted";
    static constexpr const char* k_IsSFXMutedKey = "IsSFXMuted";
    static constexpr const char* k_TotalVideosWatchedKey = "TotalVideosWatched";
    static constexpr const char* k_TotalInterstitialsWatchedKey = "TotalInterstitialsWatched";

    /// Set on the scene object: what HighScoreLevel reads before anything is stored.
    int DefaultStartlevel = 1;
    /// Whole seconds before an interstitial may show; counted down on the game clock while positive.
    int InterstitialCoolDownCounter = 0;

    // Persistent values.
    int GameLaunchCount() const;
    void SetGameLaunchCount(int i_Value);
    int CurrentLevelAttempts() const;
    void SetCurrentLevelAttempts(int i_Value);
    int TotalAttempts() const;
    void SetTotalAttempts(int i_Value);
    int TotalGameWins() const;
    void SetTotalGameWins(int i_Value);
    int HighScore() const;
    void SetHighScore(int i_Value);
    /// Defaults to DefaultStartlevel.
    int HighScoreLevel() const;
    void SetHighScoreLevel(int i_Value);
    bool IsVibrationOn() const;
    void SetIsVibrationOn(bool i_Value);
    bool IsMusicMuted() const;
    void SetIsMusicMuted(bool i_Value);
    bool IsSFXMuted() const;
    void SetIsSFXMuted(bool i_Value);
    int TotalVideosWatched() const;
    void SetTotalVideosWatched(int i_Value);
    int TotalInterstitialsWatched() const;
    void SetTotalInterstitialsWatched(int i_Value);

    // Session values.
    virtual int CurrentLevel() const { return m_CurrentLevel; }
    /// A different level resets CurrentLevelAttempts; a level above HighScoreLevel raises it.
    virtual void SetCurrentLevel(int i_Value) { ApplyCurrentLevel(i_Value); }
    int CurrentScore() const { return m_CurrentScore; }
    /// A score above HighScore raises it.
    void SetCurrentScore(int i_Value);
    int GameOverSessionAttempts() const { return m_GameOverSessionAttempts; }
    /// An increase counts one attempt on the level and in total, and ends the first attempt.
    void SetGameOverSessionAttempts(int i_Value);
    int GameWonSessionAttempts() const { return m_GameWonSessionAttempts; }
    /// An increase counts one win in total and ends the first attempt.
    void SetGameWonSessionAttempts(int i_Value);
    /// True from start-up until the session's first failure or win.
    bool IsFirstAttempt() const { return m_IsFirstAttempt; }
    /// True during the first launch of an installation (GameLaunchCount < 2).
    bool IsFirstLaunch() const { return GameLaunchCount() < 2; }

    /// i_Value + 1, except that the largest int stays as it is: a lifetime counter never wraps (a
    /// launch count that wrapped would make the next start-up a first launch).
    static int CountedUp(int i_Value);

    /// Deletes every key of the preference store.
    void ClearPrefs();
    /// Opens "file://" + the app's persistent folder through the URL opener. False when the opener
    /// refused or failed (logged).
    bool OpenPersistentPath();
    /// The opener OpenPersistentPath uses; not owned, must outlive this manager. Null restores the
    /// desktop opener (xdg-open).
    void SetUrlOpener(th::IUrlOpener* i_Opener) { m_UrlOpener = i_Opener; }

    /// "flow": the session values and the interstitial cool-down (persistent values are hashed
    /// with the preference store).
    std::string_view StateHashSection() const override { return "flow"; }
    void HashState(th::StateHasher& io_Hasher) const override {
        io_Hasher.Add(m_CurrentLevel);
        io_Hasher.Add(m_CurrentScore);
        io_Hasher.Add(m_GameOverSessionAttempts);
        io_Hasher.Add(m_GameWonSessionAttempts);
        io_Hasher.Add(m_IsFirstAttempt);
        io_Hasher.Add(InterstitialCoolDownCounter);
        io_Hasher.Add(m_Timer);
    }

    /// Counts the launch.
    void OnCreatedEvent() override {
        Singleton<::StorageManager>::OnCreatedEvent();
        SetGameLaunchCount(CountedUp(GameLaunchCount()));
    }
    /// Counts the interstitial cool-down down on the game clock.
    void Update() override {
        Singleton<::StorageManager>::Update();
        TickInterstitialCoolDown(GetEngine().GetTime().DeltaTime);
    }

    static void Reflect(th::Reflector<StorageManagerBase>& r) {
        r.Base<Singleton<::StorageManager>>()
            .Field("DefaultStartlevel", &StorageManagerBase::DefaultStartlevel)
            .Field("InterstitialCoolDownCounter", &StorageManagerBase::InterstitialCoolDownCounter);
    }

protected:
    th::IPreferenceStore& Store() const;
    int GetIntKey(const char* i_Key, int i_Default) const;
    void SetIntKey(const char* i_Key, int i_Value);
    bool GetBoolKey(const char* i_Key, bool i_Default) const;
    void SetBoolKey(const char* i_Key, bool i_Value);

private:
    void ApplyCurrentLevel(int i_Value);
    /// Adds i_GameDeltaTime (scaled seconds) while the counter is positive; each time the sum passes
    /// one second the counter drops by one and the sum restarts at 0 (the excess is dropped).
    void TickInterstitialCoolDown(float i_GameDeltaTime);

    int m_CurrentLevel = 0;
    int m_CurrentScore = 0;
    int m_GameOverSessionAttempts = 0;
    int m_GameWonSessionAttempts = 0;
    bool m_IsFirstAttempt = true;
    float m_Timer = 0;
    th::IUrlOpener* m_UrlOpener = nullptr;
    std::unique_ptr<th::IUrlOpener> m_DesktopOpener;
};

/// The managers root's storage manager; throws std::logic_error when none is set. Main thread.
StorageManagerBase& RootStorage();

} // namespace VelmoraSDKSlim
