// The game HUD: screen switching, the taps, the progress refresh with its rounding, and the clean
// flag it writes.
#include "game/hud/UIManager.h"

#include <gtest/gtest.h>

#include "platform/paint/PaintSurface.h"
#include "platform/ui/Canvas.h"
#include "tests/game/support/GameWorld.h"

using namespace th;
using namespace th::test;
using VelmoraSDKSlim::GameManagerV1::eGameState;

namespace {

// Drives the HUD inside a booted game world and reads back what a player would see. The fixture
// builds five bare canvases with labels and bars and hands them to the HUD once the world has
// booted. The tests then call the HUD's screen, tap and refresh methods and compare the active
// canvases, the texts, the bar fills and the clean flag on the game manager. Level, body counts
// and blood ratio are set directly in the shared storage, game and config objects, so a test must
// set them before the refresh it checks.
class UIManagerTest : public GameWorld {
protected:
    void SetUp() override {
        // Iterates over the addresses of the members, so each created object is stored back into
        // the fixture.
        for (auto* c : {&inGame, &start, &failed, &completed, &top}) {
            // Static, so the number keeps rising across tests in one process: Canvas0 to Canvas4
            // for the first, Canvas5 onwards for the next. Nothing here looks a canvas up by name.
            static int n = 0;
            *c = engine.CreateObject("Canvas" + std::to_string(n++));
            (*c)->AddComponent<RectTransform>();
            (*c)->AddComponent<Canvas>();
        }
        Boot();
        hud->InGameCanvas = inGame;
        hud->StartScreenCanvas = start;
        hud->LevelFailedCanvas = failed;
        hud->LevelCompletedCanvas = completed;
        hud->TopUICanvas = top;
        hud->LevelText = Label(top);
        hud->DeadBodiesProgressText = Label(top);
        hud->BloodProgressText = Label(top);
        hud->DeadBodiesProgressBar = Bar(top);
        hud->BloodProgressBar = Bar(top);
    }
    Text* Label(GameObject* i_Parent) {
        GameObject* o = engine.CreateObject("Label", i_Parent);
        o->AddComponent<RectTransform>();
        return o->AddComponent<Text>();
    }
    Image* Bar(GameObject* i_Parent) {
        GameObject* o = engine.CreateObject("Bar", i_Parent);
        o->AddComponent<RectTransform>();
        auto* img = o->AddComponent<Image>();
        img->FillMethod = eFillMethod::Horizontal;
        img->FillAmount = 0;
        return img;
    }
    // A floor counted by the HUD: i_Total texels, i_Solid of them blood.
    void Floor(int i_Total, int i_Solid) {
        if (!floor) {
            GameObject* o = engine.CreateObject("Floor");
            floor = o->AddComponent<PaintSurface>();
            floor->Width = i_Total;
            floor->Height = 1;
            counter = o->AddComponent<ColorCounter>();
            hud->ColorCounter = counter;
        }
        // Runs on each call, also when the size stays the same, because the previous blood has to
        // go: going from 500 solid texels to 250 at the same 1000 would otherwise still count 500.
        floor->SetResolution(i_Total, 1);
        // Paints in the counter's own colour, so these texels are the ones it counts. i_Solid must
        // not exceed i_Total, the length of the single row.
        for (int x = 0; x < i_Solid; ++x) floor->SetTexel(x, 0, Rgba8::FromColor(counter->Color));
    }
    // Names come out in the table's order, not in the order of activation, so expected lists must
    // follow it too.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        const std::pair<const char*, GameObject*> all[] = {
            {"InGame", inGame}, {"Start", start}, {"Failed", failed}, {"Completed", completed}, {"Top", top}};
        for (auto [name, c] : all)
            if (c->ActiveSelf()) out.emplace_back(name);
        return out;
    }

    GameObject *inGame = nullptr, *start = nullptr, *failed = nullptr, *completed = nullptr, *top = nullptr;
    PaintSurface* floor = nullptr;
    ColorCounter* counter = nullptr;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(UIManagerTest, EachScreenShowsOneCanvasAndLeavesTheTopOne) {
    storage->SetCurrentLevel(7);
    // Set before each screen call, so that a false afterwards proves the call itself ended the
    // hold.
    inputs->IsPointerDown = true;
    hud->StartScreenUI();
    EXPECT_EQ(Shown(), (Names{"Start", "Top"}));
    EXPECT_EQ(hud->LevelText->GetText(), "Level 7");
    EXPECT_FALSE(inputs->IsPointerDown);

    hud->TapToStart();
    EXPECT_EQ(Shown(), (Names{"InGame", "Top"}));
    EXPECT_EQ(game->GameState, eGameState::Playing);

    inputs->IsPointerDown = true;
    hud->LevelCompletedUI();
    EXPECT_EQ(Shown(), (Names{"Completed", "Top"}));
    EXPECT_FALSE(inputs->IsPointerDown);

    inputs->IsPointerDown = true;
    hud->LevelFailedUI();
    EXPECT_EQ(Shown(), (Names{"Failed", "Top"}));
    EXPECT_FALSE(inputs->IsPointerDown);

    // Top is switched off by hand; the empty list then shows that the other four are off and that
    // Top is not switched back on.
    top->SetActive(false);
    hud->DisableAllCanvases();
    EXPECT_EQ(Shown(), Names{});
}

TEST_F(UIManagerTest, ContinueGoesToTheNextLevelAndRestartEndsTheLevelWithoutAContinue) {
    hud->TapToStart();
    hud->TapToContinue();
    EXPECT_EQ(storage->CurrentLevel(), 2);
    EXPECT_EQ(Shown(), (Names{"Start", "Top"})); // the next level's start screen
    EXPECT_EQ(hud->LevelText->GetText(), "Level 2");

    // Read after the continue, so the comparison measures only what the restart adds.
    const int attempts = storage->TotalAttempts();
    hud->TapToRestart();
    EXPECT_EQ(game->GameState, eGameState::GameOver);
    EXPECT_EQ(storage->TotalAttempts(), attempts + 1);
}

TEST_F(UIManagerTest, RefreshRunsASecondAfterEnableThenEveryQuarterSecondAndAtEachDisposal) {
    game->DeadBodies = 2;
    // Switching the HUD off and on restarts its refresh timer, which makes the times below count
    // from here.
    hud->GetGameObject().SetActive(false);
    hud->GetGameObject().SetActive(true);
    hud->DeadBodiesProgressText->SetText("");
    // Stops just short of the one-second delay; the two frames that follow cross it.
    StepSeconds(0.98f);
    EXPECT_EQ(hud->DeadBodiesProgressText->GetText(), "");
    Step(2);
    EXPECT_EQ(hud->DeadBodiesProgressText->GetText(), "0/2");
    // Writing the field directly triggers no refresh, so the text stays at 0/2 after 0.2 s and
    // changes only when 0.26 s have passed the quarter-second tick.
    game->DeadBodiesDisposed = 1;
    StepSeconds(0.2f);
    EXPECT_EQ(hud->DeadBodiesProgressText->GetText(), "0/2");
    StepSeconds(0.06f);
    EXPECT_EQ(hud->DeadBodiesProgressText->GetText(), "1/2");
    game->DeadBodyDisposed(); // at once, not at the next tick
    EXPECT_EQ(hud->DeadBodiesProgressText->GetText(), "2/2");
}

TEST_F(UIManagerTest, TheCountsAreTheNewLevelsFromTheFrameOfItsLoad) {
    // Each level's floor is all blood; the last level ended with its body gone and its floor washed.
    GameObject* level = config->Levels.Levels[0]->Root();
    // The components go on the configured level itself, before the reset, so that the instance
    // loaded from it carries them.
    auto* paint = level->AddComponent<PaintSurface>();
    paint->Width = paint->Height = 4;
    paint->Splats.push_back({{0, 0}, 20.f, ColorCounter().Color, 1.f});
    level->AddComponent<ColorCounter>();
    // With a ratio of 1 the whole floor is the reference amount, so a floor full of blood reads 0%
    // washed.
    config->GamePlay.BloodToFloorRatio = 1;
    game->ResetLevel();
    Step();
    auto* washed = game->CurrentLevelInstance->GetComponent<PaintSurface>();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) washed->SetTexel(x, y, Rgba8::FromColor(washed->BaseColor));
    game->DeadBodies = game->DeadBodiesDisposed = 1;
    // Puts the finished level's 1/1 and 100% on screen; these are the stale values that must not
    // outlive the load.
    hud->UpdateDeadBodies();
    ASSERT_EQ(hud->DeadBodiesProgressText->GetText(), "1/1");
    ASSERT_EQ(hud->BloodProgressText->GetText(), "100%");

    hud->TapToStart();
    hud->TapToContinue(); // the next level loads at once
    // Checked before any frame is stepped, so counts still taken from the old level would show up
    // here.
    EXPECT_EQ(hud->DeadBodiesProgressText->GetText(), "0/0");
    EXPECT_EQ(hud->BloodProgressText->GetText(), "0%");
    // Zero bodies leave nothing to dispose of, so only the unwashed blood keeps the flag false.
    EXPECT_FALSE(game->IsCleaningComplete);
    Step();
    EXPECT_EQ(hud->DeadBodiesProgressText->GetText(), "0/0");
    EXPECT_EQ(hud->BloodProgressText->GetText(), "0%");
}

TEST_F(UIManagerTest, ProgressBarsTextsAndTheCleanFlag) {
    // The washed share is 1 - Solid / (Ratio * Total), held at 0 or above. 250 solid of 0.5 * 1000
    // gives 0.5, while 900 gives -0.8 and reads 0. Clean needs all bodies disposed and a rounded
    // 100%, so 5 of 1000 (99.5) passes and 15 of 1000 (98.5) does not. With no bodies the body bar
    // stays at 0, yet the level can be clean.
    struct Case {
        const char* What;
        float Ratio;
        int Total, Solid, Bodies, Disposed;
        float BodyFill, BloodFill;
        const char *BodyText, *BloodText;
        bool Clean;
    } cases[] = {
        {"two of three bodies", 0.5f, 1000, 500, 3, 2, 0.6667f, 0, "2/3", "0%", false},
        {"half the blood washed", 0.5f, 1000, 250, 1, 1, 1, 0.5f, "1/1", "50%", false},
        {"more blood than the ratio", 0.5f, 1000, 900, 1, 0, 0, 0, "0/1", "0%", false},
        {"99.5 % rounds to 100 and counts", 0.5f, 2000, 5, 1, 1, 1, 0.995f, "1/1", "100%", true},
        {"98.5 % rounds to 98", 0.5f, 2000, 15, 1, 1, 1, 0.985f, "1/1", "98%", false},
        {"washed with a body left", 0.5f, 1000, 0, 2, 1, 0.5f, 1, "1/2", "100%", false},
        {"no bodies, washed", 0.5f, 1000, 0, 0, 0, 0, 1, "0/0", "100%", true},
        {"no bodies, blood left", 0.5f, 1000, 250, 0, 0, 0, 0.5f, "0/0", "50%", false},
    };
    hud->CancelInvoke(UIManager::k_RefreshName); // one refresh per case, and its tweens alone
    for (const Case& c : cases) {
        config->GamePlay.BloodToFloorRatio = c.Ratio;
        Floor(c.Total, c.Solid);
        // Checks the painted floor first, so a wrong count is not mistaken for a HUD error.
        ASSERT_EQ(counter->Solid(), c.Solid) << c.What;
        game->DeadBodies = c.Bodies;
        game->DeadBodiesDisposed = c.Disposed;
        // Starts as the opposite of the expected value, so the refresh has to write the flag in
        // both directions.
        game->IsCleaningComplete = !c.Clean;
        hud->UpdateDeadBodies();
        StepSeconds(0.22f); // the fill tweens take 0.2 s
        EXPECT_NEAR(hud->DeadBodiesProgressBar->FillAmount, c.BodyFill, 1e-3f) << c.What;
        EXPECT_NEAR(hud->BloodProgressBar->FillAmount, c.BloodFill, 1e-3f) << c.What;
        EXPECT_EQ(hud->DeadBodiesProgressText->GetText(), c.BodyText) << c.What;
        EXPECT_EQ(hud->BloodProgressText->GetText(), c.BloodText) << c.What;
        EXPECT_EQ(game->IsCleaningComplete, c.Clean) << c.What;
    }
}

TEST_F(UIManagerTest, BeforeAnyTexelIsCountedTheShareReadsZeroAndIsNotClean) {
    // No bodies to wait for, so the missing blood count alone must hold the flag down.
    game->DeadBodies = 0;
    game->IsCleaningComplete = true;
    hud->UpdateDeadBodies(); // no counter at all
    EXPECT_EQ(hud->BloodProgressText->GetText(), "0%");
    EXPECT_FALSE(game->IsCleaningComplete);
    StepSeconds(0.22f);
    EXPECT_EQ(hud->BloodProgressBar->FillAmount, 0);
}

TEST_F(UIManagerTest, WholePercentRoundsHalvesToEvenAndClamps) {
    // Exact halves go to the even neighbour: 99.5 to 100 and 98.5 to 98, 12.5 to 12 and 13.5 to
    // 14. Shares outside 0 to 1 end at 0 or 100.
    struct Case {
        float Share, Percent;
    } cases[] = {{0.995f, 100}, {0.985f, 98}, {0.125f, 12}, {0.135f, 14},
                 {-0.4f, 0},    {1.2f, 100},  {0.5f, 50}};
    for (const Case& c : cases) EXPECT_EQ(UIManager::WholePercent(c.Share), c.Percent) << c.Share;
    // Comparisons with NaN are false, so a clamp built on them can let it through; the result
    // still has to be 0.
    EXPECT_EQ(UIManager::WholePercent(std::nanf("")), 0);
}
