#pragma once
#include <string>

namespace th {

/// What a prepared video holds.
struct VideoInfo {
    int Width = 0;  // pixels
    int Height = 0; // pixels
    /// Frames per second of the video stream.
    double FrameRate = 0;
    /// Length in seconds as the container states it; 0 when it does not.
    double Duration = 0;
    /// Frames as the container states them; 0 when it does not.
    long FrameCount = 0;
    /// The decoder's short name ("mpeg4", "h264", ...).
    std::string Codec;
};

} // namespace th
