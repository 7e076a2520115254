/*
 * Runs the game's levels on top of the kit's state machine. The level number in storage decides
 * which template is used: loading and reloading read it, completing a level raises it by one, and
 * InstantiateLevel turns it into a level object. Disposed bodies report to DeadBodyDisposed, which
 * updates the counters, then the HUD, then raises OnBodyThrown for listeners such as the hydrant.
 * The HUD is looked up at each use and may be absent.
 */
#include "game/flow/GameManager.h"

#include "game/config/GameConfig.h"
#include "game/flow/IGameHud.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/core/ErrorReport.h"
#include "platform/core/Log.h"

void GameManager::Reflect(th::Reflector<GameManager>& r) {
    r.Base<VelmoraSDKSlim::GameManagerV1::GameManagerBase>()
        .Field("CurrentLevelIndex", &GameManager::CurrentLevelIndex)
        .Field("DeadBodies", &GameManager::DeadBodies)
        .Field("DeadBodiesDisposed", &GameManager::DeadBodiesDisposed)
        .Field("ThrewAllBodies", &GameManager::ThrewAllBodies)
        .Field("IsCleaningComplete", &GameManager::IsCleaningComplete);
}

void GameManager::HashState(th::StateHasher& io_H) const {
    GameManagerBase::HashState(io_H);
    io_H.Add(CurrentLevelIndex);
    // The level goes in by name, or "none" without one, and not by address, which can differ
    // between runs.
    io_H.Add(CurrentLevelInstance ? CurrentLevelInstance->Name() : std::string_view("none"));
    io_H.Add(DeadBodies);
    io_H.Add(DeadBodiesDisposed);
    io_H.Add(ThrewAllBodies);
    io_H.Add(IsCleaningComplete);
}

void GameManager::OnCreatedEvent() {
    GameManagerBase::OnCreatedEvent();
    VelmoraSDKSlim::StorageManagerBase& storage = Storage();
    storage.SetCurrentLevel(storage.HighScoreLevel());
}

void GameManager::LevelLoaded() {
    GameManagerBase::LevelLoaded();
    InstantiateLevel();
}

void GameManager::ReloadLevel() {
    GameState = VelmoraSDKSlim::GameManagerV1::eGameState::Idle;
    CurrContinueAmount = 0;
    // Tweens are killed before the old level goes, so that those ended here cannot act on the new
    // one.
    KillAllTweensWithExclusionsList();
    GetEngine().GetTime().TimeScale = 1;
    InstantiateLevel();
}

// The counters are zeroed before the new level exists, because each body adds itself to DeadBodies
// on becoming enabled; zeroing later would lose those counts.
void GameManager::InstantiateLevel() {
    ThrewAllBodies = false;
    IsCleaningComplete = false;
    DeadBodies = 0;
    DeadBodiesDisposed = 0;

    const GameConfig* config = GameConfig::Instance();
    const int level = Storage().CurrentLevel();
    const int count = config ? static_cast<int>(config->Levels.Levels.size()) : 0;
    const th::Template* level_template = nullptr;
    if (!config) {
        th::ErrorReport::Error("GameManager: no GameConfig asset; level ", level, " not loaded");
    } else if (count == 0) {
        th::ErrorReport::Error("GameManager: GameConfig.Levels.Levels is empty; level ", level,
                               " not loaded");
    } else if (level < 1) {
        th::ErrorReport::Error("GameManager: current level ", level, " is below 1; no level loaded");
    } else {
        // Level 7 in a list of 5 gives (7 - 1) % 5 = 1, the second entry.
        CurrentLevelIndex = (level - 1) % count;
        // Runs before the entry is read, so a template swapped in here is the one instantiated.
        if (PrepareLevel) PrepareLevel(CurrentLevelIndex);
        level_template = config->Levels.Levels[static_cast<std::size_t>(CurrentLevelIndex)].Get();
        if (!level_template)
            th::ErrorReport::Error("GameManager: GameConfig.Levels.Levels[", CurrentLevelIndex,
                                   "] names no template; level ", level, " not loaded");
    }

    // The old level goes at the end of this frame, so code still running on it this frame is safe;
    // it is switched off now, so that nothing of it (an exit zone, a wall) meets the new level in
    // this frame's physics steps.
    if (th::GameObject* previous = CurrentLevelInstance.Get()) {
        previous->SetActive(false);
        GetEngine().Destroy(previous);
    }
    // Emptied by hand because Destroy acts only at the end of the frame; after a failed load it
    // stays empty.
    CurrentLevelInstance.Reset();
    if (!level_template) return; // no start screen: there is nothing to start

    CurrentLevelInstance = th::Instantiate(*level_template);
    // Its physics steps (and so its bombs' throws) fall in the same frames after the load whatever
    // frame it loaded in.
    GetEngine().RestartFixedSteps();
    if (IGameHud* hud = Hud()) hud->StartScreenUI();
}

void GameManager::LevelCompleted() {
    GameManagerBase::LevelCompleted();
    VelmoraSDKSlim::StorageManagerBase& storage = Storage();
    // Moved on before ResetLevel, so that a load from there on reads the next level's number.
    storage.SetCurrentLevel(storage.CurrentLevel() + 1);
    ResetLevel();
}

void GameManager::DeadBodyDisposed() {
    DeadBodiesDisposed += 1;
    // Set before the HUD call and the event, as the hydrant's listener reads it: with 3 bodies it
    // turns true at the third disposal.
    ThrewAllBodies = DeadBodies == DeadBodiesDisposed;
    if (IGameHud* hud = Hud()) hud->UpdateDeadBodies();
    OnBodyThrown.Raise();
}

const th::Template* GameManager::FrameRateOverlayTemplate() const {
    const GameConfig* config = GameConfig::Instance();
    if (!config || !config->Debug.ShowFPSCounter()) return nullptr;
    return config->Debug.FPSCounterTemplate.Get();
}

IGameHud* GameManager::Hud() const { return GetEngine().FindObjectOfType<IGameHud>(); }
