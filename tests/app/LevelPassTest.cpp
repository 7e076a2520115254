// A level on its second pass of the level list plays as on its first, and the bot finishes the
// night club (a bomb that throws bodies and crates) whatever the blast finds the cleaner doing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameSession.h"
#include "game/autoplay/AutoplayRun.h"
#include "game/flow/GameManager.h"
#include "game/storage/StorageManager.h"
#include "platform/core/StateHash.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int k_NightClub = 8; // the last of the eight layouts: level 16 is its second pass

AppOptions Headless(const th::test::TempDir& i_Dir, int i_Level) {
    AppOptions o;
    o.Headless = true;
    o.Autoplay = true;
    o.Level = i_Level;
    o.DataDir = (i_Dir / "data").string();
    return o;
}

// The bodies' poses and the floor's paint now and after each of the next i_Frames - 1 frames,
// nothing touched.
std::vector<std::string> Untouched(GameSession& io_Game, int i_Frames) {
    std::vector<std::string> out;
    for (int f = 0; f < i_Frames; ++f) {
        if (f > 0) io_Game.Frame();
        std::string line = "frame " + std::to_string(f);
        for (const th::StateHash::Section& s : th::StateHash::Of(io_Game.Engine()).Sections)
            if (s.Name == "bodies" || s.Name == "paint") line += " " + s.Name + " " + std::to_string(s.Value);
        out.push_back(line);
    }
    return out;
}

} // namespace

// Levels 16 and 24 (the night club's second and third pass) load after the one before has played
// out its blast, in a physics world that has seen levels before, each a few frames off the physics
// steps' beat: from the load through the blast (3 s after it) and what falls and rolls after, the
// third pass plays frame for frame as the second.
TEST(LevelPass, AnotherPassOfALevelPlaysFrameForFrameAsTheOneBefore) {
    th::test::TempDir dir;
    GameSession game(Headless(dir, k_NightClub));
    GameManager* flow = nullptr;
    for (int f = 0; f < 600 && !(flow && flow->CurrentLevelInstance); ++f) { // the game scene's load
        game.Frame();
        flow = game.Engine().FindObjectOfType<GameManager>();
    }
    StorageManager* storage = game.Engine().FindObjectOfType<StorageManager>();
    ASSERT_TRUE(flow && storage && flow->CurrentLevelInstance);
    std::vector<std::vector<std::string>> passes;
    for (int pass = 1; pass <= 3; ++pass) {
        if (pass > 1) { // on to the next level, as a completed level goes, between two frames
            storage->SetCurrentLevel(pass * k_NightClub - 1);
            flow->LevelCompleted();
            ASSERT_EQ(storage->CurrentLevel(), pass * k_NightClub);
            ASSERT_EQ(flow->CurrentLevelIndex, k_NightClub - 1);
        }
        passes.push_back(Untouched(game, 300));
        for (int i = 0; i < 8; ++i) game.Frame(); // the next load falls elsewhere between steps
    }
    const std::vector<std::string>&second = passes[1], &third = passes[2];
    ASSERT_NE(second.front(), second.back()) << "the hashes see the blast";
    for (std::size_t f = 0; f < second.size(); ++f) ASSERT_EQ(third[f], second[f]);
    game.Quit();
}

// How long the cleaner waits before the bot starts, in frames after the load: the windows between
// levels (an interstitial, the rate-us popup, a promotion) hold a player up for as long, so the
// blast meets the cleaner anywhere on his first rounds and leaves the bodies and crates anywhere.
// Among them the starts after which the bot once gave up on the blood beside the sofa.
class LevelPassLateStart : public ::testing::TestWithParam<int> {};

TEST_P(LevelPassLateStart, TheBotFinishesTheNightClubWhateverTheBlastLeaves) {
    th::test::TempDir dir;
    GameSession game(Headless(dir, k_NightClub));
    AutoplayRun run(game.Engine(), AutoplaySettings{1, 300});
    int waited = 0;
    for (long f = 0; f < 60L * 60 * 6 && !run.Done() && run.Failure().empty(); ++f) {
        if (run.CurrentLevel() < 1 || waited++ >= GetParam()) run.BeforeFrame();
        game.Frame();
        run.AfterFrame();
    }
    EXPECT_EQ(run.Failure(), "");
    EXPECT_TRUE(run.Done());
    game.Quit();
}

INSTANTIATE_TEST_SUITE_P(LevelPass, LevelPassLateStart, ::testing::Values(0, 6, 30, 142, 232, 320, 484));
