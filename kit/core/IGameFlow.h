#pragma once

namespace VelmoraSDKSlim {

/// What the managers root asks of the game-flow manager; the game manager implements it, so the
/// root can end a level without knowing the game's class.
class IGameFlow {
public:
    virtual ~IGameFlow() = default;
    /// Fails the level; with i_ForceNoContinue no continue is offered.
    virtual void GameOver(bool i_ForceNoContinue) = 0;
    virtual void LevelCompleted() = 0;
};

} // namespace VelmoraSDKSlim
