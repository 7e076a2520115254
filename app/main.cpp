// tidyhand: the desktop game and its headless runner.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/EventsCommand.h"
#include "app/GameApp.h"
#include "app/MakeLevelCommand.h"

// Runs a subcommand named by the first argument, or else parses the options and plays the game;
// the chosen path's result is the exit code.
int main(int argc, char** argv) {
    AppOptions options;
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Matched in first place only: after an option, the word goes to ParseAppOptions like the
    // rest.
    if (!args.empty() && args[0] == "events") return RunEventsCommand({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "make-level") return RunMakeLevelCommand({args.begin() + 1, args.end()});
    // Exit code 2 marks a bad command line, 1 a run that threw.
    if (auto error = ParseAppOptions(args, options)) {
        std::fprintf(stderr, "tidyhand: %s\n%s", error->c_str(), AppUsage());
        return 2;
    }
    if (options.Help) {
        std::fputs(AppUsage(), stdout);
        return 0;
    }
    try {
        return RunGame(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tidyhand: %s\n", e.what());
        return 1;
    }
}
