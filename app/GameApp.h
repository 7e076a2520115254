#pragma once
#include "app/AppOptions.h"

/// Creates the engine, loads the start scene and runs frames until the game quits. Returns the exit
/// code when the game cannot start; once it has run, it ends the process with its exit code
/// (GameSession::ExitProcess).
int RunGame(const AppOptions& i_Options);
