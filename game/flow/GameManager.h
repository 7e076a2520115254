#pragma once
// The game's flow manager: the kit's state machine plus the level instance and the body counters.
#include <functional>

#include "kit/gameflow/GameEvent.h"
#include "kit/gameflow/GameManagerBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class IGameHud;

/// Owns the current level instance: LevelLoaded destroys the previous one at the end of the frame
/// and instantiates GameConfig's level template for storage's CurrentLevel (level n uses entry
/// (n - 1) modulo the list's length). With no game configuration, an empty list, a missing entry or
/// a level below 1 it logs an error and leaves no level (the state stays as it was, Idle after a
/// reset). Reached as GameManager::Instance(). Main thread only.
class GameManager : public VelmoraSDKSlim::GameManagerV1::GameManagerBase {
public:
    /// Raised after each disposed body, once the counters are updated.
    static inline VelmoraSDKSlim::GameManagerV1::GameEvent OnBodyThrown;

    /// Index into GameConfig's level list of the current level.
    int CurrentLevelIndex = 0;
    /// The instantiated level, or none.
    th::Ref<th::GameObject> CurrentLevelInstance;
    /// Bodies in the current level; each body adds 1 when it becomes enabled.
    int DeadBodies = 0;
    int DeadBodiesDisposed = 0;
    /// Every body of the level is disposed of.
    bool ThrewAllBodies = false;
    /// Written by the HUD: the floor is clean and every body is disposed of.
    bool IsCleaningComplete = false;

    /// Resumes at the highest level reached.
    void OnCreatedEvent() override;
    /// The kit's load (analytics, OnLevelLoaded), then the counters and the level instance, then the
    /// HUD's start screen.
    void LevelLoaded() override;
    /// The kit's completion (listeners still see the completed level), then the next level.
    void LevelCompleted() override;
    /// Plays the current level again from its start with its template as it is now (edited while the
    /// game runs): back to the start screen, the cleaner at the start, the body counters and the HUD
    /// counted again. Unlike a reset it tells no one: no analytics, no stored progress or counters.
    void ReloadLevel();
    /// Called with the index into GameConfig's level list just before that level's template is
    /// instantiated, so that a template edited while the game runs can be brought up to date first.
    std::function<void(int i_LevelIndex)> PrepareLevel;

    /// Called by a body released inside an open disposal point.
    void DeadBodyDisposed();

    /// The kit's state, then the level index and the body counters and flags.
    void HashState(th::StateHasher& io_Hasher) const override;

    static void Reflect(th::Reflector<GameManager>& r);

protected:
    const th::Template* FrameRateOverlayTemplate() const override;

private:
    IGameHud* Hud() const;
    void InstantiateLevel();
};
