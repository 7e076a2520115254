#include "app/GameApp.h"

#include <cstdio>

#include "app/GameSession.h"
#include "app/QuitSignals.h"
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
    for (long frame = 1; i_Options.Frames < 0 || frame <= i_Options.Frames; ++frame) {
        if (QuitSignals::Received() || !game.Frame()) break;
        if (frame == i_Options.Frames && !i_Options.Screenshot.empty() &&
            !game.SavePng(i_Options.Screenshot)) {
            std::fprintf(stderr, "tidyhand: cannot write screenshot '%s'\n", i_Options.Screenshot.c_str());
            return 1;
        }
    }
    game.Quit();
    if (i_Options.PrintStateHash)
        std::printf("state hash %s\n", th::StateHash::Of(game.Engine()).ToString().c_str());
    if (!game.LoadError().empty()) {
        std::fprintf(stderr, "tidyhand: %s\n", game.LoadError().c_str());
        return 1;
    }
    // A broken data file was reported when it failed; the run that went without it did not succeed.
    if (!th::AssetDatabase::Of(game.Engine()).PackagedFailures().empty()) return 1;
    return 0;
}
