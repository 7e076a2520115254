// The bot plays the shipped levels in-process, headless, through the platform input alone, over a
// table of the input settings: both steering schemes, and each Auto switch off (the game then
// waits for the action button, which the bot taps).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "app/GameSession.h"
#include "game/autoplay/AutoplayRun.h"
#include "game/config/GameConfig.h"
#include "game/flow/GameManager.h"
#include "game/storage/StorageManager.h"
#include "tests/app/TidyhandRun.h"
#include "tests/support/TempDir.h"

namespace {

struct Outcome {
    std::string Failure;
    /// Levels asked for (every shipped level when the case asks for 0) and completed.
    int Levels = 0;
    int Completed = 0;
    int CurrentLevel = 0;
    int HighScoreLevel = 0;
    int HoldTaps = 0, ThrowTaps = 0, UseTaps = 0;
    std::vector<std::string> ClosedWindows;
    /// The level template loaded when the run ended.
    std::string LoadedLevel;
};

/// i_Levels 0: every shipped level. i_Frames: the most frames to run. i_FrameSeconds: each
/// frame's length, as a slow machine's would be (0: the headless 1/60 s).
Outcome Play(int i_FromLevel, int i_Levels, const std::function<void(InputVariablesEditor&)>& i_Settings,
             long i_Frames = 60L * 60 * 15, float i_FrameSeconds = 0) {
    th::test::TempDir dir;
    AppOptions o;
    o.Headless = true;
    o.Autoplay = true;
    o.Level = i_FromLevel;
    o.DataDir = (dir / "data").string();
    GameSession game(o);
    GameConfig* config = GameConfig::Instance();
    Outcome out;
    if (!config) {
        out.Failure = "no game configuration";
        return out;
    }
    i_Settings(config->Input);
    out.Levels = i_Levels ? i_Levels : int(config->Levels.Levels.size());
    AutoplayRun run(game.Engine(), AutoplaySettings{out.Levels, 300});
    for (long f = 0; f < i_Frames && !run.Done() && run.Failure().empty(); ++f) {
        run.BeforeFrame();
        if (i_FrameSeconds > 0)
            game.Engine().Step(i_FrameSeconds);
        else
            game.Frame();
        run.AfterFrame();
    }
    out.Failure = run.Failure();
    out.Completed = int(run.Reports().size());
    out.HoldTaps = run.Bot().ActionTaps("Hold");
    out.ThrowTaps = run.Bot().ActionTaps("Throw");
    out.UseTaps = run.Bot().ActionTaps("Use");
    out.ClosedWindows = run.Bot().ClosedWindows();
    if (const StorageManager* storage = game.Engine().FindObjectOfType<StorageManager>()) {
        out.CurrentLevel = storage->CurrentLevel();
        out.HighScoreLevel = storage->HighScoreLevel();
    }
    if (const GameManager* flow = game.Engine().FindObjectOfType<GameManager>())
        if (const th::GameObject* level = flow->CurrentLevelInstance.Get()) out.LoadedLevel = level->Name();
    game.Quit();
    return out;
}

struct Case {
    const char* Name;
    int FromLevel, Levels;
    std::function<void(InputVariablesEditor&)> Settings;
    // Presses the game waits for with the switch off, at least: one per body, one for the hose.
    int HoldTaps = 0, ThrowTaps = 0, UseTaps = 0;
};

class AutoplaySettingsTable : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(AutoplaySettingsTable, TheBotCompletesTheLevels) {
    const Case& c = GetParam();
    const Outcome out = Play(c.FromLevel, c.Levels, c.Settings);
    EXPECT_EQ(out.Failure, "");
    EXPECT_EQ(out.Completed, out.Levels);
    EXPECT_EQ(out.CurrentLevel, c.FromLevel + out.Levels);
    EXPECT_EQ(out.HighScoreLevel, c.FromLevel + out.Levels);
    EXPECT_GE(out.HoldTaps, c.HoldTaps);
    EXPECT_GE(out.ThrowTaps, c.ThrowTaps);
    EXPECT_GE(out.UseTaps, c.UseTaps);
}

// The shipped settings play every level in the app's own run (the test command); here the other
// scheme plays them all, and each switch off plays the level that needs it most.
INSTANTIATE_TEST_SUITE_P(
    Autoplay, AutoplaySettingsTable,
    ::testing::Values(
        Case{"DragSchemeEveryLevel", 1, 0,
             [](InputVariablesEditor& i) { i.InputMethod = eInputMethod::Drag; }},
        Case{"AutoPickBodiesOff", 2, 1, [](InputVariablesEditor& i) { i.AutoPickBodies = false; }, 2},
        Case{"AutoThrowBodiesOff", 3, 1, [](InputVariablesEditor& i) { i.AutoThrowBodies = false; }, 0, 3},
        Case{"AutoPickupHoseOff", 1, 1, [](InputVariablesEditor& i) { i.AutoPickupHose = false; }, 0, 0, 1},
        Case{"EverySwitchOffDragScheme", 1, 1,
             [](InputVariablesEditor& i) {
                 i.InputMethod = eInputMethod::Drag;
                 i.AutoPickBodies = i.AutoThrowBodies = i.AutoPickupHose = false;
             },
             1, 1, 1},
        Case{
            "ReverseWhileHoldingOff", 3, 1,
            [](InputVariablesEditor& i) { i.ReverseInputWhenHoldingBody = !i.ReverseInputWhenHoldingBody; }}),
    [](const ::testing::TestParamInfo<Case>& i_Info) { return std::string(i_Info.param.Name); });

// A page in a busy browser gets a few frames a second: the bot still sees a car turn pushable and
// the blood wash away in time, and finishes every level.
class AutoplaySlowFrames : public ::testing::TestWithParam<float> {};

TEST_P(AutoplaySlowFrames, TheBotCompletesEveryLevel) {
    const Outcome out = Play(
        1, 0, [](InputVariablesEditor&) {}, 60L * 60 * 15, GetParam());
    EXPECT_EQ(out.Failure, "");
    EXPECT_EQ(out.Completed, out.Levels);
}
INSTANTIATE_TEST_SUITE_P(Autoplay, AutoplaySlowFrames, ::testing::Values(0.1f, 0.25f),
                         [](const ::testing::TestParamInfo<float>& i_Info) {
                             return std::to_string(int(std::lround(1 / i_Info.param))) + "Fps";
                         });

// The level after the last one is the first template again, with its own number.
TEST(Autoplay, AfterTheLastLevelTheListStartsAgain) {
    int last = 0;
    Play(
        1, 0, [&](InputVariablesEditor&) { last = int(GameConfig::Instance()->Levels.Levels.size()); }, 0);
    ASSERT_GE(last, 8);
    const Outcome out = Play(last, 1, [](InputVariablesEditor&) {});
    ASSERT_EQ(out.Failure, "");
    ASSERT_EQ(out.Completed, 1);
    EXPECT_EQ(out.CurrentLevel, last + 1);
    EXPECT_EQ(out.LoadedLevel, "Level1");
}

// From level 3 on an interstitial shows between levels, after a countdown, over the screen: the bot
// waits out the countdown, closes the ad with its close button, as a player would, and plays on.
// The shipped pacing counts level ends from level 3 and shows at every second one: after level 4.
TEST(Autoplay, ClosesTheInterstitialBetweenLevels) {
    const Outcome out = Play(3, 3, [](InputVariablesEditor&) {});
    EXPECT_EQ(out.Failure, "");
    EXPECT_EQ(out.Completed, 3);
    EXPECT_EQ(out.CurrentLevel, 6);
    ASSERT_FALSE(out.ClosedWindows.empty());
    EXPECT_EQ(out.ClosedWindows[0].rfind("[Ad network] test ads/Fullscreen", 0), 0u) << out.ClosedWindows[0];
}

// A level the bot does not finish in time fails the run: exit status 1 and a line naming the level
// and what the bot was doing; the levels it did finish are still reported.
TEST(Autoplay, ALevelNotFinishedInTimeFailsTheRunNamingIt) {
    th::test::TempDir dir;
    const auto run = th::test::RunTidyhand({"--headless", "--autoplay", "--level", "1", "--level-time-limit",
                                            "3", "--data-dir", (dir / "data").string()});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_NE(run.Err.find("tidyhand: autoplay: level 1: not finished within 3 s of game time; it was "),
              std::string::npos)
        << run.Err;
    EXPECT_NE(run.Out.find("autoplay: 0 levels completed, current level 1"), std::string::npos) << run.Out;
}
