#pragma once
// The screen the game draws to: size in pixels, density and the safe area. The app writes it (from
// the window or from its options when headless); the kit sizes the joystick and the banner from it.
#include "platform/core/EngineSystem.h"
#include "platform/core/ScreenInsets.h"

namespace th {

class Screen : public EngineSystem {
public:
    int Width = 540;
    int Height = 960;
    /// Dots per inch: the display's own, or a setting that stands in for a phone.
    float Dpi = 160;
    /// What the platform reports as covered (or a setting that stands in for a phone's); the HUD
    /// keeps its panels and buttons inside the rest.
    ScreenInsets SafeArea;

    /// Pixels of a length in millimetres at this density.
    float MillimetresToPixels(float i_Millimetres) const { return i_Millimetres / 25.4f * Dpi; }
};

} // namespace th
