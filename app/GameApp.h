#pragma once
#include "app/AppOptions.h"

/// Creates the engine, loads the start scene and runs frames until the game quits; returns the exit code.
int RunGame(const AppOptions& i_Options);
