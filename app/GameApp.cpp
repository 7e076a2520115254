#include "app/GameApp.h"

#include <cstdio>
#include <memory>

#include "app/GameSession.h"
#include "app/QuitSignals.h"
#include "game/autoplay/AutoplayRun.h"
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
    std::unique_ptr<AutoplayRun> bot;
    if (i_Options.Autoplay)
        bot = std::make_unique<AutoplayRun>(
            game.Engine(), AutoplaySettings{i_Options.AutoplayLevels, i_Options.LevelTimeLimit});
    int code = 0;
    for (long frame = 1; i_Options.Frames < 0 || frame <= i_Options.Frames; ++frame) {
        if (QuitSignals::Received()) break;
        if (bot) bot->BeforeFrame();
        if (!game.Frame()) break;
        if (bot) {
            bot->AfterFrame();
            if (!bot->Failure().empty()) {
                std::fprintf(stderr, "tidyhand: autoplay: %s\n", bot->Failure().c_str());
                code = 1;
                break;
            }
            if (bot->Done()) break;
        }
        if (frame == i_Options.Frames && !i_Options.Screenshot.empty() &&
            !game.SavePng(i_Options.Screenshot)) {
            std::fprintf(stderr, "tidyhand: cannot write screenshot '%s'\n", i_Options.Screenshot.c_str());
            code = 1; // the quit hooks still run
            break;
        }
    }
    game.Quit();
    if (bot) {
        for (const AutoplayLevelReport& r : bot->Reports()) std::printf("%s\n", r.Line().c_str());
        std::printf("autoplay: %zu level%s completed, current level %d\n", bot->Reports().size(),
                    bot->Reports().size() == 1 ? "" : "s", bot->CurrentLevel());
    }
    if (i_Options.PrintStateHash)
        std::printf("state hash %s\n", th::StateHash::Of(game.Engine()).ToString().c_str());
    if (!game.LoadError().empty()) {
        std::fprintf(stderr, "tidyhand: %s\n", game.LoadError().c_str());
        return 1;
    }
    // A broken data file or a recording that could not be written was reported when it failed; the
    // run that went without it did not succeed.
    if (!th::AssetDatabase::Of(game.Engine()).PackagedFailures().empty() || game.RecordingFailed()) return 1;
    return code;
}
