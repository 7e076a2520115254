#pragma once
// Screenshots and test images as PNG files.
#include <string>

#include "platform/render/OverlayDrawList.h"

namespace th {

/// Writes an RGBA8 image (row 0 at the bottom) as a PNG, top row first. False, with the reason
/// logged, for an empty or short image or a file that cannot be written.
bool SavePng(const Image2D& i_Image, const std::string& i_Path);

} // namespace th
