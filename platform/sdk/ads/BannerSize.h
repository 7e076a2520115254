#pragma once
// The height of a phone banner: 32, 50 or 90 density-independent pixels, chosen by the screen's
// height, as the network draws it and as the game makes room for it.

namespace th::BannerSize {

/// 90 when the screen is taller than 720 dp, else 50 when taller than 400 dp, else 32; 90 when the
/// density is not a number.
int HeightUnits(int i_ScreenHeightPixels, float i_Dpi);
/// Pixels per density-independent pixel: dpi / 160. A density that is not a positive number is
/// unknown, and counts as 160 (one pixel per unit), so the banner keeps a height the game makes room
/// for instead of none (or a negative one).
float PixelsPerUnit(float i_Dpi);
/// HeightUnits in pixels: the nearest integer to PixelsPerUnit × units (a half goes to the even
/// neighbour); 90 when the density is unknown.
int HeightPixels(int i_ScreenHeightPixels, float i_Dpi);

} // namespace th::BannerSize
