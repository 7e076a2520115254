// A bare SDL2 + OpenGL window to its first frame, then out: the whole-process baseline beside
// `tidyhand --level 8 --no-splash --frames 1`.
#include <cstdio>

#include "BareWindow.h"

int main() {
    const BareWindow window;
    if (window.Error().empty()) return 0;
    std::fprintf(stderr, "bare_window: no OpenGL context: %s\n", window.Error().c_str());
    return 1;
}
