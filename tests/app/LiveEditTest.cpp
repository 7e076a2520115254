// Live editing in the running game, on a copy of the assets and level descriptions in a temporary
// folder, frame by frame: the real file watcher sees each write (the kernel queues the change when
// the file is closed, so the next frame has it; nothing sleeps).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "game/autoplay/AutoplayRun.h"
#include "game/config/GameConfig.h"
#include "game/flow/GameManager.h"
#include "game/hud/UIManager.h"
#include "game/liveedit/LiveEdit.h"
#include "kit/remoteconfig/RemoteConfigSource.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "kit/storage/StorageManagerBase.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"
#include "tests/support/FileText.h"
#include "tests/support/HiddenGlWindow.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using th::test::ReadText;
using th::test::WriteText;

namespace {

// The first occurrence of i_From replaced.
std::string Replace(std::string i_Text, const std::string& i_From, const std::string& i_To) {
    const auto at = i_Text.find(i_From);
    // A text that is not found fails the test but comes back unchanged, since ASSERT cannot be
    // used in a function that returns a value.
    EXPECT_NE(at, std::string::npos) << i_From;
    if (at != std::string::npos) i_Text.replace(at, i_From.size(), i_To);
    return i_Text;
}

// Depth first, the root itself included and a parent before its children; the first object with
// the name wins. Null when there is none, so callers that use the result at once rely on the name
// being in the level.
const th::GameObject* Find(const th::GameObject& i_Root, const std::string& i_Name) {
    if (i_Root.Name() == i_Name) return &i_Root;
    for (std::size_t i = 0; i < i_Root.ChildCount(); ++i)
        if (const th::GameObject* f = Find(*i_Root.Child(i), i_Name)) return f;
    return nullptr;
}

// A copy of the game's assets and the level descriptions beside them, the templates the newer (as
// in the source tree, where the templates are written from the descriptions).
class LiveEditTest : public ::testing::Test {
protected:
    LiveEditTest() {
        fs::create_directories(dir / "tools");
        // The game is told only where the assets are, so the descriptions have to lie at
        // tools/levels beside them to be found.
        fs::copy(fs::path(TH_SOURCE_DIR) / "tools/levels", dir / "tools/levels", fs::copy_options::recursive);
        fs::copy(TH_ASSETS_DIR, dir / "assets", fs::copy_options::recursive);
        const auto now = fs::file_time_type::clock::now();
        // Written a while ago, the descriptions before the templates: a save now is newer than both
        // (file times tick coarsely, so a copy and a write in the same instant could tie).
        for (auto& e : fs::directory_iterator(dir / "tools/levels"))
            fs::last_write_time(e.path(), now - std::chrono::hours(2));
        for (auto& e : fs::recursive_directory_iterator(dir / "assets"))
            if (e.is_regular_file()) fs::last_write_time(e.path(), now - std::chrono::hours(1));
    }

    // Goes through the real option parser and returns once a level is instantiated, within 600
    // frames. A failure is only recorded, so the returned game may then have no level. Files that
    // should be in place at start must be written before this call.
    std::unique_ptr<GameSession> Start(int i_Level, bool i_Window = false, const std::string& i_Remote = {}) {
        AppOptions o;
        std::vector<std::string> args{
            "--data-dir", (dir / "data").string(), "--assets",   (dir / "assets").string(), "--watch",
            "--level",    std::to_string(i_Level), "--no-splash"};
        if (!i_Window) args.push_back("--headless");
        if (!i_Remote.empty()) args.insert(args.end(), {"--remote-config", i_Remote});
        EXPECT_FALSE(ParseAppOptions(args, o));
        auto game = std::make_unique<GameSession>(o, i_Window);
        EXPECT_TRUE(FramesUntil(
            *game, [] { return GameManager::Instance() && GameManager::Instance()->CurrentLevelInstance; },
            600));
        return game;
    }
    // The condition is tested before each frame and once more after the last, so a limit of 3
    // means up to three frames and four tests. It gives up early when the game says it is over.
    static bool FramesUntil(GameSession& i_Game, const std::function<bool()>& i_Done, int i_Max) {
        for (int f = 0; f < i_Max; ++f) {
            if (i_Done()) return true;
            if (!i_Game.Frame()) return false;
        }
        return i_Done();
    }
    // ASSERT ends only this helper: the test is marked as failed but goes on after the call.
    static void Frames(GameSession& i_Game, int i_N) {
        for (int f = 0; f < i_N; ++f) ASSERT_TRUE(i_Game.Frame());
    }
    // The address of the level now playing. Tests keep it to tell a reload from no reload; after a
    // reload the old address may be compared but not followed.
    static const th::GameObject* Level() { return GameManager::Instance()->CurrentLevelInstance.Get(); }
    // Needs a level that is loaded and has an object named Player, as neither is checked.
    static float PlayerX() { return Find(*Level(), "Player")->GetTransform().Position().x; }

    fs::path Description(int i_Level) const {
        return dir / "tools/levels" / ("Level" + std::to_string(i_Level) + ".json");
    }

    // As part of the fixture it outlives the games, which are locals of the test bodies, so the
    // folder is removed only after the game has closed its files.
    th::test::TempDir dir;
};

// Changes the cleaner's start and the number of bodies in one save, then checks that the level is
// new while the stored progress is what it was.
TEST_F(LiveEditTest, ASavedDescriptionReloadsTheLevelInPlaceWithTheCountersUntouched) {
    auto game = Start(2);
    LiveEdit* live = game->LiveEditor();
    ASSERT_TRUE(live);
    auto& storage = VelmoraSDKSlim::RootStorage();
    // The counters are read before the edit. A reload that went the way of a lost or restarted
    // level could raise attempts or launches, and the comparisons below would show it.
    const int level = storage.CurrentLevel(), best = storage.HighScoreLevel();
    const int launches = storage.GameLaunchCount(), attempts = storage.TotalAttempts();
    const int levelAttempts = storage.CurrentLevelAttempts();
    const float x = PlayerX();
    const th::GameObject* before = Level();
    // The cleaner starts a metre further right.
    const std::string text = ReadText(Description(2));
    // Cuts the cleaner's x out of the text: the number between the first bracket after the player
    // key and the comma that follows. With [1.5, -6] that is 1.5, and 2.5 is written back in its
    // place.
    const auto at = text.find("\"player\"");
    ASSERT_NE(at, std::string::npos);
    const auto open = text.find('[', at);
    const auto comma = text.find(',', open);
    const double px = std::stod(text.substr(open + 1, comma - open - 1));
    // And one more body, a metre and a half ahead of him.
    const int bodies = GameManager::Instance()->DeadBodies;
    // Both edits go out in a single write, so exactly one reload is expected. The new body is put
    // at the front of the list, ahead of the existing ones.
    WriteText(Description(2), Replace(text.substr(0, open + 1) + std::to_string(px + 1) + text.substr(comma),
                                      "\"bodies\": [", "\"bodies\": [{\"at\": [0, -4.5]}, "));
    ASSERT_TRUE(FramesUntil(
        *game, [&] { return live->LevelReloads() == 1; }, 3))
        << live->ErrorText();
    Frames(*game, 2);
    // A different address means the level object was replaced and not adjusted in place.
    EXPECT_NE(Level(), before);
    EXPECT_NEAR(PlayerX(), x + 1, 1e-3);
    EXPECT_EQ(storage.CurrentLevel(), level);
    EXPECT_EQ(storage.HighScoreLevel(), best);
    EXPECT_EQ(storage.GameLaunchCount(), launches);
    EXPECT_EQ(storage.TotalAttempts(), attempts);
    EXPECT_EQ(storage.CurrentLevelAttempts(), levelAttempts);
    EXPECT_EQ(GameManager::Instance()->GameState, VelmoraSDKSlim::GameManagerV1::eGameState::Idle);
    EXPECT_EQ(GameManager::Instance()->DeadBodies, bodies + 1) << "the bodies of the new level are counted";
    EXPECT_EQ(GameManager::Instance()->DeadBodiesDisposed, 0);
    // The HUD counts the new level: its bodies, and its blood from 0 %.
    Frames(*game, 70);
    const UIManager* hud = game->Engine().FindObjectOfType<UIManager>();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->DeadBodiesProgressText->GetText(), "0/" + std::to_string(bodies + 1));
    EXPECT_EQ(hud->BloodProgressText->GetText(), "0%");
    EXPECT_TRUE(live->ErrorText().empty());
}

// Runs five broken descriptions through the same game: each must leave the level playing and show
// its error, and restoring the file must clear the error and reload once.
TEST_F(LiveEditTest, ABrokenEditKeepsTheLevelAndShowsItsErrorUntilTheFileIsFixed) {
    struct Case {
        const char* Name;
        std::function<std::string(const std::string&)> Edit;
        const char* Expected; // in the error, after the file's name
    };
    // The numbers after the colons are lines of the description. The edits insert their text
    // without a line break, so these are the lines of the unedited Level1.json; adding lines to
    // that file above them means changing the numbers here.
    const Case cases[] = {
        {"not JSON", [](const std::string& t) { return t.substr(0, t.size() / 2); }, ": not valid JSON: "},
        {"unknown key",
         [](const std::string& t) { return Replace(t, "\"bodies\"", "\"bodys\": [], \"bodies\""); },
         ":25: the description: unknown key 'bodys'"},
        {"body off the floor",
         [](const std::string& t) { return Replace(t, "\"bodies\": [", "\"bodies\": [{\"at\": [99, 0]}, "); },
         ":25: bodies[0].at: the body at (99, 0) is off the floor"},
        {"no path to a body",
         [](const std::string& t) {
             // The wall runs from -5 to 5 across the floor at -1 and cuts the cleaner off from the
             // body, so the path is what fails and not the body's place.
             return Replace(t, "\"bodies\"",
                            "\"walls\": [{\"from\": [-5, -1], \"to\": [5, -1]}], \"bodies\"");
         },
         ":25: bodies[0].at: no path to the body at (1.4, 1.4)"},
        {"blood outside the room",
         [](const std::string& t) {
             return Replace(t, "\"splats\": [", "\"splats\": [{\"at\": [0, -40], \"radius\": 1}, ");
         },
         ":30: blood.splats[0].at: blood at (0, -40) is off the floor"},
    };
    auto game = Start(1);
    LiveEdit* live = game->LiveEditor();
    const std::string good = ReadText(Description(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const th::GameObject* before = Level();
        // Taken anew for each case, since the repair at the end of the loop adds one reload.
        const int reloads = live->LevelReloads();
        const std::string broken = c.Edit(good);
        // Guards against an edit that changed nothing, which would make the wait below fail for
        // the wrong reason.
        ASSERT_NE(broken, good);
        WriteText(Description(1), broken);
        // The case before ended with an empty error text, so whatever appears now belongs to this
        // edit.
        ASSERT_TRUE(FramesUntil(
            *game, [&] { return !live->ErrorText().empty(); }, 3));
        // Two frames more, so that a reload coming late would still be caught by the checks below.
        Frames(*game, 2);
        EXPECT_EQ(Level(), before) << "the last good level keeps playing";
        EXPECT_EQ(live->LevelReloads(), reloads);
        const std::string error = live->ErrorText();
        EXPECT_NE(error.find((dir / "tools/levels/Level1.json").string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
        // On screen: the label over the game holds the same text.
        th::Text* label = live->ErrorLabel();
        ASSERT_TRUE(label);
        EXPECT_TRUE(label->GetGameObject().ActiveInHierarchy());
        EXPECT_NE(label->GetText().find(error), std::string::npos);
        // Fixed: the message goes and the level reloads.
        WriteText(Description(1), good);
        ASSERT_TRUE(FramesUntil(
            *game, [&] { return live->ErrorText().empty(); }, 3));
        // The label pointer from before the repair is used again here: the label is hidden when
        // the error goes, and it stays in place for the next one.
        EXPECT_FALSE(label->GetGameObject().ActiveInHierarchy());
        // The restored text equals what the playing level was built from, yet it reloads: the save
        // counts, not a difference in content.
        EXPECT_EQ(live->LevelReloads(), reloads + 1);
        Frames(*game, 2);
        EXPECT_NE(Level(), before);
    }
}

// The template is edited directly here, not through its description. The error must name the
// template's file and the word that is wrong in it.
TEST_F(LiveEditTest, AnEditedLevelTemplateReloadsAndABrokenOneNamesWhatIsWrong) {
    auto game = Start(1);
    LiveEdit* live = game->LiveEditor();
    const fs::path file = dir / "assets/templates/Level1.json";
    const std::string good = ReadText(file);
    struct Case {
        std::string Text, Expected;
    };
    // A component type that does not exist, a reference to an object that does not exist, and a
    // doubled comma: the first two are valid JSON and fail only when the template is built.
    const Case cases[] = {
        {Replace(good, "\"type\": \"PlayerController\"", "\"type\": \"PlayerControler\""), "PlayerControler"},
        {Replace(good, "\"PlayerRB\": \"#player\"", "\"PlayerRB\": \"#nobody\""), "nobody"},
        {Replace(good, "\"Mass\": 70,", "\"Mass\": 70,,"), "not valid JSON"},
    };
    // The number of reloads expected so far. Broken saves must leave it alone, and each repair
    // adds one, so it ends at 3.
    int reloads = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        WriteText(file, c.Text);
        ASSERT_TRUE(FramesUntil(
            *game, [&] { return !live->ErrorText().empty(); }, 3));
        EXPECT_NE(live->ErrorText().find("templates/Level1.json"), std::string::npos) << live->ErrorText();
        EXPECT_NE(live->ErrorText().find(c.Expected), std::string::npos) << live->ErrorText();
        EXPECT_EQ(live->LevelReloads(), reloads);
        WriteText(file, good);
        ASSERT_TRUE(FramesUntil(
            *game, [&] { return live->LevelReloads() == reloads + 1; }, 3));
        EXPECT_TRUE(live->ErrorText().empty());
        ++reloads;
    }
}

TEST_F(LiveEditTest, ASavedSceneFileReloadsTheScene) {
    auto game = Start(1);
    int loads = 0;
    // Added after the first scene has loaded, so only the reload is counted. It refers to a local
    // that is destroyed before the game is, which is why it is removed again below.
    const auto token = game->Engine().SceneLoaded.AddLambda([&](th::Scene&) { ++loads; });
    const fs::path file = dir / "assets/scenes/Game.json";
    // The same text is written back: the save alone must be enough to reload the scene.
    WriteText(file, ReadText(file));
    ASSERT_TRUE(FramesUntil(
        *game, [&] { return loads == 1; }, 3));
    game->Engine().SceneLoaded.Remove(token);
    // The scene's load is announced before the level need be there, so the level gets up to 120
    // frames of its own to appear.
    EXPECT_TRUE(FramesUntil(
        *game, [] { return GameManager::Instance() && GameManager::Instance()->CurrentLevelInstance; }, 120))
        << game->LoadError();
}

TEST_F(LiveEditTest, AConfigurationChangeReachesTheCameraAtTheNextFrame) {
    auto game = Start(1);
    const fs::path file = dir / "assets/config/GameConfig.json";
    const std::string text = ReadText(file);
    WriteText(file,
              Replace(text, "\"Camera\": {\"MouvementSpeed\": 6}", "\"Camera\": {\"MouvementSpeed\": 0}"));
    // One frame only: a new value that needed a second frame would fail the next check.
    ASSERT_TRUE(game->Frame());
    EXPECT_EQ(GameConfig::Instance()->Camera.MouvementSpeed, 0);
    // The rig reads the rate each frame: at 0 it no longer follows the cleaner.
    th::GameObject* rig = const_cast<th::GameObject*>(Find(*Level(), "CameraRig"));
    th::GameObject* player = const_cast<th::GameObject*>(Find(*Level(), "Player"));
    const auto rigAt = rig->GetTransform().Position();
    player->GetTransform().SetPosition(player->GetTransform().Position() + th::Vector3(2, 0, 0));
    Frames(*game, 3);
    // Compared exactly: at rate 0 the rig must not move at all, although the cleaner is now 2
    // further along.
    EXPECT_EQ(rig->GetTransform().Position(), rigAt);
    EXPECT_EQ(GameManager::Instance()->CurrentLevelInstance.Get(), Level()) << "no reload for configuration";
}

TEST_F(LiveEditTest, AnEditedRemoteConfigFileIsAnnouncedAgain) {
    const fs::path rc = dir / "rc.json";
    WriteText(rc, R"({"MaxContinueAmount": 2})");
    int announced = 0;
    // Added before the game starts, because the first announcement can come during the frames
    // Start runs. The event is static and outlives this test, so the handler, which refers to a
    // local, has to be removed at the end.
    const auto token = VelmoraSDKSlim::RemoteSettingsManager::OnFirebaseRemotConfigUpdated.AddLambda(
        [&](bool) { ++announced; });
    auto game = Start(1, false, rc.string());
    // Runs frames until the wanted number of announcements has come. Before each test it waits up
    // to 5 s for fetches under way, so the outcome does not hang on how fast a fetch is compared
    // with the frames. The source may not exist yet, hence the null check.
    auto settle = [&](int i_Want) {
        return FramesUntil(
            *game,
            [&] {
                if (auto* s = game->Engine().FindObjectOfType<VelmoraSDKSlim::RemoteConfigSource>())
                    s->WaitForPendingFetches(std::chrono::seconds(5));
                return announced >= i_Want;
            },
            900);
    };
    ASSERT_TRUE(settle(1));
    WriteText(rc, R"({"MaxContinueAmount": 3})");
    ASSERT_TRUE(settle(2));
    VelmoraSDKSlim::RemoteSettingsManager::OnFirebaseRemotConfigUpdated.Remove(token);
    // Exactly two, one for the start and one for the save; the waits above would also accept more.
    EXPECT_EQ(announced, 2);
}

// Level 2's file is edited twice while level 1 plays, first into invalid JSON and then into a
// moved start. Neither may have an effect until level 2 is loaded.
TEST_F(LiveEditTest, AnEditToALevelNotPlayingChangesNothingUntilItLoads) {
    auto game = Start(1);
    LiveEdit* live = game->LiveEditor();
    const th::GameObject* playing = Level();
    const std::string text = ReadText(Description(2));
    WriteText(Description(2), Replace(text, "\"player\": {\"at\": [", "\"player\": {\"at\": [1 + "));
    // Not valid yet ("1 + ..."), and not loaded: nothing is said and nothing changes.
    Frames(*game, 3);
    EXPECT_TRUE(live->ErrorText().empty());
    EXPECT_EQ(Level(), playing);
    // The reference is kept through the rebuild: the template object stays the same and only its
    // root is replaced, which is what the comparisons of Root() rely on.
    const th::Template& level2 = th::AssetDatabase::Of(game->Engine()).LoadTemplate("templates/Level2.json");
    const th::GameObject* root2 = level2.Root();
    // Read now, while the old root still exists; after level 2 loads, root2 serves only as an
    // address to compare.
    const float x2 = Find(*root2, "Player")->GetTransform().Position().x;
    // Puts the file together from the good text, not from the broken one on disk: everything
    // before the player, the new x, and the rest from the comma after the old x.
    WriteText(Description(2), text.substr(0, text.find("\"player\"")) + "\"player\": {\"at\": [" +
                                  std::to_string(x2 + 0.5) +
                                  text.substr(text.find(',', text.find('[', text.find("\"player\"")))));
    Frames(*game, 3);
    EXPECT_EQ(Level(), playing);
    EXPECT_EQ(level2.Root(), root2) << "rebuilt only when it loads";
    EXPECT_EQ(live->LevelReloads(), 0);
    // Level 2 loads: built from the edited description.
    VelmoraSDKSlim::RootStorage().SetCurrentLevel(2);
    // Loading level 2 is what has its template built anew from the edited description.
    GameManager::Instance()->ResetLevel();
    Frames(*game, 2);
    EXPECT_NE(level2.Root(), root2);
    EXPECT_NEAR(PlayerX(), x2 + 0.5, 1e-3);
}

TEST_F(LiveEditTest, TheErrorShowsOverTheGameOnScreen) {
    // Held open to the end of the program, so that Mesa's driver stays loaded when the game's window
    // closes (its unload leaves allocations the address sanitizer reads as leaks).
    std::string why;
    th::test::HiddenGlWindow(540, 960, why);
    auto game = Start(1, true);
    auto* renderer = game->Engine().FindSystem<th::Renderer>();
    // Without a window there is no renderer and nothing to read pixels from.
    if (!renderer) GTEST_SKIP() << "no window here";
    LiveEdit* live = game->LiveEditor();
    // Dark share and text-coloured pixels of the band where the panel goes.
    auto band = [&](int& o_Text) {
        const th::Image2D img = renderer->ReadPixels();
        long dark = 0, all = 0;
        o_Text = 0;
        // Row 0 is the bottom; the panel hangs from 92 % of the height, its text in its top lines.
        for (int y = img.Height * 80 / 100; y < img.Height * 91 / 100; ++y)
            for (int x = img.Width / 10; x < img.Width * 9 / 10; ++x) {
                // Pixels lie row after row, four bytes each. The cast makes the index a size_t
                // before the multiplication.
                const std::uint8_t* p = &img.Pixels[(static_cast<std::size_t>(y) * img.Width + x) * 4];
                if (y >= img.Height * 85 / 100 && y < img.Height * 90 / 100) {
                    ++all;
                    if (p[0] < 50 && p[1] < 40 && p[2] < 40) ++dark;
                }
                if (p[0] > 200 && p[1] > 150 && p[1] < 230 && p[2] > 140 && p[2] < 220) ++o_Text;
            }
        return static_cast<double>(dark) / static_cast<double>(all);
    };
    Frames(*game, 2);
    int textBefore = 0;
    // Measured before the edit, so that a scene that is dark by itself cannot pass for the panel.
    const double darkBefore = band(textBefore);
    const std::string good = ReadText(Description(1));
    WriteText(Description(1), Replace(good, "\"bodies\"", "\"bodys\": [], \"bodies\""));
    ASSERT_TRUE(FramesUntil(
        *game, [&] { return !live->ErrorText().empty(); }, 3));
    Frames(*game, 2);
    int textAfter = 0;
    const double darkAfter = band(textAfter);
    // The limits are set apart, above 0.6 with the panel and below 0.3 without, so letters on the
    // panel or dark spots in the scene do not tip the result.
    EXPECT_GT(darkAfter, 0.6) << "before: " << darkBefore;
    EXPECT_LT(darkBefore, 0.3);
    // An empty panel would pass the darkness check too; only the text-coloured pixels show that
    // the message is there.
    EXPECT_GT(textAfter, 100) << "the message is drawn";
    WriteText(Description(1), good);
    ASSERT_TRUE(FramesUntil(
        *game, [&] { return live->ErrorText().empty(); }, 3));
    Frames(*game, 2);
    int textFixed = 0;
    EXPECT_LT(band(textFixed), 0.3);
}

} // namespace

namespace {
// The level the bot plays here is the one reloaded after the repair, so this shows that a reloaded
// level can be played to its end.
TEST_F(LiveEditTest, TheBotFinishesTheLevelAfterABrokenEditIsFixed) {
    auto game = Start(1);
    LiveEdit* live = game->LiveEditor();
    const std::string good = ReadText(Description(1));
    WriteText(Description(1), Replace(good, "\"bodies\"", "\"bodys\": [], \"bodies\""));
    ASSERT_TRUE(FramesUntil(
        *game, [&] { return !live->ErrorText().empty(); }, 3));
    WriteText(Description(1), good);
    ASSERT_TRUE(FramesUntil(
        *game, [&] { return live->ErrorText().empty(); }, 3));
    AutoplayRun run(game->Engine(), AutoplaySettings{1, 120});
    // Ends when the bot is done, when it reports a failure, or after 7800 frames, which is 130 s
    // at 60 frames a second.
    for (int f = 0; f < 60 * 130 && !run.Done() && run.Failure().empty(); ++f) {
        // The bot's two calls go around the frame, one ahead of it and one after it, once for each
        // frame.
        run.BeforeFrame();
        ASSERT_TRUE(game->Frame());
        run.AfterFrame();
    }
    EXPECT_TRUE(run.Done()) << run.Failure() << " state " << int(GameManager::Instance()->GameState);
}
} // namespace

namespace {
// Started with a description newer than its template: the game builds the level from it; a broken
// one leaves the template on disk playing, with the error on screen from the start.
TEST_F(LiveEditTest, AtStartANewerDescriptionIsBuiltAndABrokenOneShowsItsError) {
    const std::string good = ReadText(Description(2));
    // The position just after the bracket, so the number starts here and the text before it can be
    // kept whole.
    const auto at = good.find('[', good.find("\"player\"")) + 1;
    const auto comma = good.find(',', at);
    const double x = std::stod(good.substr(at, comma - at));
    // Both files are written before the game starts, which makes these two descriptions newer than
    // their templates, while the others stay older.
    WriteText(Description(2), good.substr(0, at) + std::to_string(x + 1) + good.substr(comma));
    WriteText(Description(3), Replace(ReadText(Description(3)), "\"bodies\"", "\"bodys\": [], \"bodies\""));
    auto game = Start(2);
    LiveEdit* live = game->LiveEditor();
    EXPECT_NEAR(PlayerX(), x + 1, 1e-3) << "level 2 is its description";
    // Level 3 is not the one being loaded, yet its error is reported at start. During play, a
    // broken edit to a level that is not playing stays silent.
    EXPECT_NE(live->ErrorText().find("Level3.json:"), std::string::npos) << live->ErrorText();
    // One frame is run before the label is looked at.
    Frames(*game, 1);
    ASSERT_TRUE(live->ErrorLabel());
    EXPECT_TRUE(live->ErrorLabel()->GetGameObject().ActiveInHierarchy());
    // Level 3 plays from its template until its description is fixed.
    VelmoraSDKSlim::RootStorage().SetCurrentLevel(3);
    GameManager::Instance()->ResetLevel();
    Frames(*game, 2);
    // The index counts from 0, so level 3 is index 2: the broken description did not keep the
    // level from loading.
    EXPECT_EQ(GameManager::Instance()->CurrentLevelIndex, 2);
    EXPECT_TRUE(Level());
}
} // namespace
