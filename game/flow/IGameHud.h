#pragma once

/// What the game manager asks of the game's HUD. The HUD component implements it and is found in
/// the loaded scenes; without one the calls are skipped. Main thread.
class IGameHud {
public:
    virtual ~IGameHud() = default;
    /// Shows the start canvas with the level title.
    virtual void StartScreenUI() = 0;
    /// Refreshes the body progress (and recomputes the cleaning-complete flag).
    virtual void UpdateDeadBodies() = 0;
};
