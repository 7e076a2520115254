#pragma once
// The screen the game draws to: size in pixels, density and the safe area. The app writes it (from
// the window or from its options when headless); the kit sizes the joystick and the banner from it.
#include "platform/core/EngineSystem.h"
#include "platform/core/ScreenInsets.h"

namespace th {

class Screen : public EngineSystem {
public:
    /// The game's picture, pixels: the whole window, or its letterboxed part (FitWindow).
    int Width = 540;
    int Height = 960;
    /// Dots per inch: the display's own, or a setting that stands in for a phone.
    float Dpi = 160;
    /// What the platform reports as covered (or a setting that stands in for a phone's); the HUD
    /// keeps its panels and buttons inside the rest.
    ScreenInsets SafeArea;

    /// The window the picture sits in, and where (pixels from its bottom-left corner); a window
    /// size of 0 means none: the picture is the whole screen.
    int WindowWidth = 0;
    int WindowHeight = 0;
    int OffsetX = 0;
    int OffsetY = 0;

    /// The shape a landscape window shows the play in: portrait 9:16, the window's full height,
    /// centred, with bars at the sides.
    static constexpr int k_PortraitWidth = 9, k_PortraitHeight = 16;
    /// Takes a window's (or a headless screen's) size: a portrait one is the picture; a landscape
    /// one letterboxes the portrait play in its middle.
    void FitWindow(int i_Width, int i_Height) {
        WindowWidth = i_Width;
        WindowHeight = i_Height;
        Width = i_Width;
        Height = i_Height;
        OffsetX = OffsetY = 0;
        if (i_Width <= i_Height) return;
        Width = (i_Height * k_PortraitWidth + k_PortraitHeight / 2) / k_PortraitHeight;
        if (Width < 1) Width = 1;
        OffsetX = (i_Width - Width) / 2;
    }

    /// Pixels of a length in millimetres at this density.
    float MillimetresToPixels(float i_Millimetres) const { return i_Millimetres / 25.4f * Dpi; }
};

} // namespace th
