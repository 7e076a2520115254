#include "app/GameApp.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/GameSession.h"
#include "app/QuitSignals.h"
#include "game/autoplay/AutoplayRun.h"
#include "game/flow/GameManager.h"
#include "game/liveedit/LiveEdit.h"
#include "kit/storage/StorageManagerBase.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/StateHash.h"

int RunGame(const AppOptions& i_Options) {
    if (i_Options.Headless && !i_Options.Screenshot.empty()) {
        std::fprintf(stderr, "tidyhand: --screenshot needs rendering; run without --headless\n");
        return 2;
    }
    QuitSignals::Install();
    GameSession game(i_Options);
    if (!game.Windowed() && !i_Options.Screenshot.empty()) {
        std::fprintf(stderr, "tidyhand: --screenshot needs a window or an offscreen display\n");
        return 2;
    }
    // The bot, when asked for: it touches the screen before each frame and checks the level after.
    // With --watch it starts again on each reloaded level and says at once how each attempt went.
    LiveEdit* live = game.LiveEditor();
    auto newBot = [&] {
        return std::make_unique<AutoplayRun>(
            game.Engine(), AutoplaySettings{i_Options.AutoplayLevels, i_Options.LevelTimeLimit});
    };
    std::unique_ptr<AutoplayRun> bot;
    if (i_Options.Autoplay) bot = newBot();
    bool restartBot = false;
    std::size_t printed = 0;
    if (live && i_Options.Autoplay) live->OnLevelReloaded = [&](int) { restartBot = true; };
    int code = 0;
    for (long frame = 1; i_Options.Frames < 0 || frame <= i_Options.Frames; ++frame) {
        if (QuitSignals::Received()) break;
        if (restartBot) {
            bot = newBot();
            printed = 0;
            restartBot = false;
        }
        if (bot) bot->BeforeFrame();
        // Headless and waiting for the next save: frames at the pace of a phone's, not as fast as
        // the machine can run them.
        if (live && !bot && !game.Windowed()) std::this_thread::sleep_for(std::chrono::milliseconds(16));
        if (!game.Frame()) break;
        if (bot) {
            bot->AfterFrame();
            if (live) {
                for (; printed < bot->Reports().size(); ++printed)
                    std::printf("%s\n", bot->Reports()[printed].Line().c_str());
                std::fflush(stdout);
                if (!bot->Reports().empty() && !bot->Done()) {
                    // Finished: back to the start of the level being edited, to wait for the next save.
                    VelmoraSDKSlim::RootStorage().SetCurrentLevel(bot->Reports().back().Level);
                    if (!GameManager::IsInstanceNull()) GameManager::Instance()->ReloadLevel();
                    bot.reset();
                } else if (!bot->Failure().empty()) {
                    // The level cannot be finished as it is: say so and wait for the next edit.
                    std::printf("%s\n", bot->Failure().c_str());
                    std::fflush(stdout);
                    bot.reset();
                } else if (bot->Done()) {
                    break;
                }
            } else {
                if (!bot->Failure().empty()) {
                    std::fprintf(stderr, "tidyhand: autoplay: %s\n", bot->Failure().c_str());
                    code = 1;
                    break;
                }
                if (bot->Done()) break;
            }
        }
        if (frame == i_Options.Frames && !i_Options.Screenshot.empty() &&
            !game.SavePng(i_Options.Screenshot)) {
            std::fprintf(stderr, "tidyhand: cannot write screenshot '%s'\n", i_Options.Screenshot.c_str());
            code = 1; // the quit hooks still run
            break;
        }
    }
    game.Quit();
    if (bot && !live) {
        for (const AutoplayLevelReport& r : bot->Reports()) std::printf("%s\n", r.Line().c_str());
        std::printf("autoplay: %zu level%s completed, current level %d\n", bot->Reports().size(),
                    bot->Reports().size() == 1 ? "" : "s", bot->CurrentLevel());
    }
    if (i_Options.PrintStateHash)
        std::printf("state hash %s\n", th::StateHash::Of(game.Engine()).ToString().c_str());
    if (!game.LoadError().empty()) {
        std::fprintf(stderr, "tidyhand: %s\n", game.LoadError().c_str());
        code = 1;
    }
    // A broken data file or a recording that could not be written was reported when it failed; the
    // run that went without it did not succeed.
    if (!th::AssetDatabase::Of(game.Engine()).PackagedFailures().empty() || game.RecordingFailed()) code = 1;
    game.ExitProcess(code);
}
