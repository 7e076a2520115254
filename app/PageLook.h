#pragma once
// What the page shows a test (or the curious) of where things are, as tidyhand.look() returns it:
// the screen that is up, its tap, a window over it and that window's close button, where a thumb
// can go down on the touch area, the cleaner and the pieces he walks to next, and the blood the
// water should go to. Points are page pixels (CSS, origin at the page's top-left), so a touch sent
// to the page lands on them; floor points are projected at the cleaner's height. Read from the
// bot's own look at the game (GameObserver), so it costs nothing until asked.
#include <string>

#include "game/bot/GameSnapshot.h"

namespace th {
class Engine;
}

/// Where the game's canvas sits in the page, CSS pixels.
struct PageCanvas {
    double Left = 0, Top = 0, Width = 0, Height = 0;
};

/// The look as JSON text (docs in the README, "In a phone's browser").
std::string PageLookJson(th::Engine& i_Engine, const GameSnapshot& i_Look, const PageCanvas& i_Canvas);
