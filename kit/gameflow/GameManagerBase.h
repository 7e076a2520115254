#pragma once
// The level's state machine shared by the maker's games: load, start, fail with or without a
// continue offer, continue, complete, reset, pause. Every transition updates storage's session
// counters and reports to analytics before it raises its static event.
#include "kit/core/ExecutionOrderAttribute.h"
#include "kit/core/IGameFlow.h"
#include "kit/core/IGameFlowAnalytics.h"
#include "kit/core/ManagerTypes.h"
#include "kit/core/Singleton.h"
#include "kit/gameflow/GameEvent.h"
#include "kit/gameflow/LevelEvent.h"
#include "kit/gameflow/TweenIDsBase.h"
#include "kit/gameflow/eGameState.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "kit/storage/StorageManagerBase.h"
#include "platform/core/IStateHashed.h"
#include "platform/core/StateHasher.h"

namespace th {
class Template;
}

namespace VelmoraSDKSlim::GameManagerV1 {

/// Reached as GameManager::Instance() or Managers::Instance()->GameManager. Storage, remote settings
/// and analytics (through IGameFlowAnalytics) come from the managers root and must be set there
/// (else std::logic_error).
/// Every virtual hook is defined here in the header: the singleton base needs the complete game
/// class, which only the game's translation units see. Main thread only.
class GameManagerBase : public Singleton<::GameManager>, public IGameFlow, public th::IStateHashed {
public:
    VELMORA_EXECUTION_ORDER(eExecutionOrder::GameManager);

    // One set for the process; handlers run in the order added.
    static inline GameEvent OnGameReset;
    static inline GameEvent OnGamePause;
    static inline GameEvent OnGameUnPause;
    static inline GameEvent OnLevelReset;
    static inline LevelEvent OnLevelContinue;
    static inline LevelEvent OnLevelStarted;
    static inline LevelEvent OnLevelCompleted;
    static inline LevelEvent OnLevelLoaded;
    static inline LevelEvent OnLevelFailed;
    static inline LevelEvent OnLevelFailedNoContinue;

    eGameState GameState = eGameState::Idle;
    /// Continues used in the current attempt.
    int CurrContinueAmount = 0;
    /// Set on the scene object; nothing reads it.
    bool ShowLogs = false;

    /// The remote value "MaxContinueAmount" of the root's remote settings (stored, default 1).
    int MaxContinueAmount() const;
    void SetMaxContinueAmount(int i_Value);

    // ---- Lifecycle.
    /// 60 frames per second, the frame-rate overlay in debug, session counters at 0, Idle, tweens
    /// stopped, time scale 1.
    void OnCreatedEvent() override {
        Singleton<::GameManager>::OnCreatedEvent();
        GetEngine().GetTime().TargetFrameRate = k_TargetFrameRate;
        SpawnFrameRateOverlay();
        StorageManagerBase& storage = Storage();
        storage.SetGameOverSessionAttempts(0);
        storage.SetGameWonSessionAttempts(0);
        BackToIdle();
    }
    /// Loads the current level.
    void Start() override {
        Singleton<::GameManager>::Start();
        LevelLoaded();
    }
    void OnEnable() override {
        Singleton<::GameManager>::OnEnable();
        RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Add(
            this, &GameManagerBase::OnFirebaseRemotConfigUpdated);
    }
    void OnDisable() override {
        Singleton<::GameManager>::OnDisable();
        RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Remove(
            this, &GameManagerBase::OnFirebaseRemotConfigUpdated);
    }

    /// Hook for fresh remote values; does nothing here.
    virtual void OnFirebaseRemotConfigUpdated(bool /*i_IsUpdated*/) {}

    // ---- Transitions, each step in order.
    /// Ends the attempt: without a continue left (or when forced) for good, else with an offer.
    void GameOver(bool i_ForceNoContinue) override {
        if (CurrContinueAmount >= MaxContinueAmount() || i_ForceNoContinue)
            LevelFailedNoContinue();
        else
            LevelFailed();
    }
    /// Back to Idle, tweens stopped, time scale 1, OnGameReset, then the level loads again.
    virtual void ResetGame() {
        BackToIdle();
        OnGameReset.Raise();
        LevelLoaded();
    }
    /// As ResetGame, but raises OnLevelReset.
    virtual void ResetLevel() {
        BackToIdle();
        OnLevelReset.Raise();
        LevelLoaded();
    }
    /// Stops every running tween without completing it, except those listed in TweenIDsBase::IdsBase.
    virtual void KillAllTweensWithExclusionsList() { KillTweensExcept(TweenIDsBase::IdsBase); }
    /// Playing becomes Paused; OnGamePause is raised in every state. The time scale is left alone.
    virtual void PauseGame() {
        if (GameState == eGameState::Playing) GameState = eGameState::Paused;
        OnGamePause.Raise();
    }
    /// Paused becomes Playing; OnGameUnPause is raised in every state.
    virtual void UnPauseGame() {
        if (GameState == eGameState::Paused) GameState = eGameState::Playing;
        OnGameUnPause.Raise();
    }
    /// Analytics, then OnLevelLoaded; the state is kept.
    virtual void LevelLoaded() {
        Analytics().LevelLoaded();
        OnLevelLoaded.Raise();
    }
    virtual void LevelStarted() {
        GameState = eGameState::Playing;
        CurrContinueAmount = 0;
        Analytics().LevelStarted();
        OnLevelStarted.Raise();
    }
    /// Counts the win (session and total), then analytics, then OnLevelCompleted.
    void LevelCompleted() override {
        GameState = eGameState::Finished;
        StorageManagerBase& storage = Storage();
        storage.SetGameWonSessionAttempts(storage.GameWonSessionAttempts() + 1);
        Analytics().LevelCompleted();
        OnLevelCompleted.Raise();
    }
    /// The continue offer: GamePreOver and OnLevelFailed; analytics is not told.
    virtual void LevelFailed() {
        GameState = eGameState::GamePreOver;
        OnLevelFailed.Raise();
    }
    virtual void LevelContinue() {
        GameState = eGameState::Playing;
        CurrContinueAmount += 1;
        Analytics().LevelContinued();
        OnLevelContinue.Raise();
    }
    /// Counts the attempt (session, level and total), then analytics, then OnLevelFailedNoContinue.
    virtual void LevelFailedNoContinue() {
        GameState = eGameState::GameOver;
        StorageManagerBase& storage = Storage();
        storage.SetGameOverSessionAttempts(storage.GameOverSessionAttempts() + 1);
        Analytics().LevelFailed();
        OnLevelFailedNoContinue.Raise();
    }

    /// The events alone, with no state change.
    void RaiseOnLevelCompleted() { OnLevelCompleted.Raise(); }
    void RaiseOnLevelContinue() { OnLevelContinue.Raise(); }

    /// "flow": the state and the continues used.
    std::string_view StateHashSection() const override { return "flow"; }
    void HashState(th::StateHasher& io_Hasher) const override {
        io_Hasher.Add(static_cast<int>(GameState));
        io_Hasher.Add(CurrContinueAmount);
    }

    static void Reflect(th::Reflector<GameManagerBase>& r) {
        r.Base<Singleton<::GameManager>>()
            .Field("GameState", &GameManagerBase::GameState)
            .Field("CurrContinueAmount", &GameManagerBase::CurrContinueAmount)
            .Field("ShowLogs", &GameManagerBase::ShowLogs);
    }

    static constexpr int k_TargetFrameRate = 60;

protected:
    /// The frame-rate overlay to create at start-up, or nullptr (the game reads its debug group).
    virtual const th::Template* FrameRateOverlayTemplate() const { return nullptr; }

    static StorageManagerBase& Storage();
    static IGameFlowAnalytics& Analytics();

private:
    // The part every reset shares: Idle, no continues used, tweens stopped, time scale 1.
    void BackToIdle() {
        GameState = eGameState::Idle;
        CurrContinueAmount = 0;
        KillAllTweensWithExclusionsList();
        GetEngine().GetTime().TimeScale = 1;
    }
    void KillTweensExcept(const std::vector<int>& i_Ids);
    void SpawnFrameRateOverlay();
};

} // namespace VelmoraSDKSlim::GameManagerV1
