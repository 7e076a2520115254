/*
 * Lets a bot play the game level by level and records how long each level took. Around each engine
 * frame, BeforeFrame passes the observer's view of the game to the bot, which acts through the
 * input injector, and AfterFrame compares the stored level with the one being timed. A rise closes
 * a report and starts the next level. Once a failure text is set, both methods return at once.
 */
#include "game/autoplay/AutoplayRun.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace {
// Runs while the constructor initializes its members, so the input system must be added to the
// engine before an AutoplayRun is created.
th::Input& InputOf(th::Engine& i_Engine) {
    th::Input* input = i_Engine.FindSystem<th::Input>();
    if (!input) throw std::logic_error("autoplay needs the engine's input system");
    return *input;
}
} // namespace

std::string AutoplayLevelReport::Line() const {
    char text[160];
    const double speedUp = WallSeconds > 0 ? GameSeconds / WallSeconds : 0;
    std::snprintf(text, sizeof text, "level %d: %.1f game s, %ld frames, %.2f wall s, %.0fx real time", Level,
                  GameSeconds, Frames, WallSeconds, speedUp);
    return text;
}

// m_Bot is built from m_Injector, and members are initialized in declaration order, so the class
// has to declare the injector first.
AutoplayRun::AutoplayRun(th::Engine& i_Engine, AutoplaySettings i_Settings)
    : m_Engine(i_Engine), m_Settings(i_Settings), m_Injector(InputOf(i_Engine)), m_Bot(m_Injector) {}

int AutoplayRun::StoredLevel() { return m_Observer.CurrentLevel(m_Engine); }

// Records starting values only; AfterFrame subtracts them from the current ones to fill the
// report.
void AutoplayRun::StartLevel(int i_Level) {
    m_Level = i_Level;
    m_LevelGameStart = m_Engine.GetTime().GameTime;
    m_LevelFrameStart = m_Engine.GetTime().FrameCount;
    m_LevelPlansStart = m_Bot.PlanCount();
    m_LevelWallStart = std::chrono::steady_clock::now();
}

void AutoplayRun::BeforeFrame() {
    if (!m_Failure.empty()) return;
    if (m_Level < 1) // the game scene is not there yet (the loading scene)
        if (const int level = StoredLevel(); level >= 1) StartLevel(level);
    m_Bot.Think(m_Observer.Observe(m_Engine));
}

void AutoplayRun::AfterFrame() {
    if (!m_Failure.empty()) return;
    const th::Time& t = m_Engine.GetTime();
    const int level = StoredLevel();
    // A jump from level 3 to 5 gives one report, for level 3, and timing goes on with 5.
    if (m_Level >= 1 && level > m_Level) {
        AutoplayLevelReport r;
        r.Level = m_Level;
        r.GameSeconds = t.GameTime - m_LevelGameStart;
        r.Frames = t.FrameCount - m_LevelFrameStart;
        r.WallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - m_LevelWallStart).count();
        r.Plans = m_Bot.PlanCount() - m_LevelPlansStart;
        m_Reports.push_back(r);
        StartLevel(level);
        return;
    }
    const std::string prefix = "level " + std::to_string(m_Level) + ": ";
    // The bot's own failure is preferred to the time limit when both hold in the same frame.
    if (!m_Bot.Failure().empty()) {
        m_Failure = prefix + m_Bot.Failure();
    } else if (t.GameTime - m_LevelGameStart > m_Settings.LevelTimeLimit) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", m_Settings.LevelTimeLimit);
        m_Failure = prefix + "not finished within " + limit + " s of game time; it was " + m_Bot.Activity();
    }
}
