#pragma once
// The screen the game draws to: size in pixels and density. The app writes it (from the window or
// from its options when headless); the kit sizes the joystick and the banner from it.
#include "platform/core/EngineSystem.h"

namespace th {

class Screen : public EngineSystem {
public:
    int Width = 540;
    int Height = 960;
    /// Dots per inch: the display's own, or a setting that stands in for a phone.
    float Dpi = 160;
};

} // namespace th
