#pragma once
// One autoplay session: before each frame the observer copies the game's state into a snapshot
// and the bot touches the screen through the input injection interface; after each frame the run
// notes a completed level (storage's current level went up), and fails a level the bot gave up on
// or did not finish within the game-time limit. Main thread only.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "game/autoplay/GameObserver.h"
#include "game/bot/AutoplayBot.h"
#include "platform/input/InputInjector.h"

namespace th {
class Engine;
}

struct AutoplaySettings {
    /// Completed levels after which the run is done; 0 plays on.
    int Levels = 0;
    /// Game seconds the bot may spend on one level.
    double LevelTimeLimit = 300;
};

/// One completed level.
struct AutoplayLevelReport {
    int Level = 0;
    double GameSeconds = 0;
    long Frames = 0;
    double WallSeconds = 0;
    int Plans = 0;
    /// "level 1: 32.4 game s, 1944 frames, 0.21 wall s, 154x real time".
    std::string Line() const;
};

class AutoplayRun {
public:
    /// Reads the engine through const references; acts only on its input system, which must exist.
    AutoplayRun(th::Engine& i_Engine, AutoplaySettings i_Settings);

    /// Observes, then lets the bot touch the screen for the frame about to run.
    void BeforeFrame();
    /// Notes a level completed by the frame that ran, or a level the bot failed.
    void AfterFrame();

    bool Done() const { return m_Settings.Levels > 0 && int(m_Reports.size()) >= m_Settings.Levels; }
    /// "level 3: no path to the body at (4.0, 0, 2.5)"; empty while all goes well.
    const std::string& Failure() const { return m_Failure; }
    const std::vector<AutoplayLevelReport>& Reports() const { return m_Reports; }
    const AutoplayBot& Bot() const { return m_Bot; }
    /// The level being played, as storage has it (0 before the game scene is there).
    int CurrentLevel() const { return m_Level; }

private:
    int StoredLevel();
    void StartLevel(int i_Level);

    const th::Engine& m_Engine;
    AutoplaySettings m_Settings;
    GameObserver m_Observer;
    th::InputInjector m_Injector;
    AutoplayBot m_Bot;

    int m_Level = 0; // none yet
    double m_LevelGameStart = 0;
    long m_LevelFrameStart = 0;
    int m_LevelPlansStart = 0;
    std::chrono::steady_clock::time_point m_LevelWallStart; // for the report only, never the game
    std::vector<AutoplayLevelReport> m_Reports;
    std::string m_Failure;
};
