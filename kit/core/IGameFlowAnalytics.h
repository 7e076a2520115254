#pragma once

namespace VelmoraSDKSlim::GameManagerV1 {

/// The analytics entry points the game-flow manager reports to: the managers root's analytics
/// manager implements them. Main thread.
class IGameFlowAnalytics {
public:
    virtual ~IGameFlowAnalytics() = default;
    virtual void LevelLoaded() = 0;
    virtual void LevelStarted() = 0;
    virtual void LevelCompleted() = 0;
    virtual void LevelFailed() = 0;
    virtual void LevelContinued() = 0;
};

} // namespace VelmoraSDKSlim::GameManagerV1
