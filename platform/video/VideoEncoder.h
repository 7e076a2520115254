#pragma once
// Writes frames to an MP4 file with FFmpeg: how the project makes its own promotion videos and the
// videos its tests play. H.264 (libx264, when libavcodec has it) is what browsers and phones decode;
// MPEG-4 Part 2 is always built into libavcodec, but browsers refuse it. The index is put at the
// front of the file, so a player can start before the whole file is read. The same frames give the
// same bytes. One thread at a time.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/OverlayDrawList.h"

namespace th {

enum class eVideoCodec { Mpeg4Part2, H264 };

struct VideoEncoderOptions {
    /// Frame size in pixels; both even (the encoder keeps colour at half resolution).
    int Width = 0;
    int Height = 0;
    int FrameRate = 24;
    /// Constant quality, lower is better and larger: MPEG-4 Part 2's quantiser, 2 to 31; H.264's
    /// rate factor, 0 to 51.
    int Quality = 5;
    /// Frames between key frames; 0 puts one every second.
    int KeyFrameInterval = 0;
    eVideoCodec Codec = eVideoCodec::Mpeg4Part2;
};

/// The range of VideoEncoderOptions::Quality for i_Codec.
struct VideoQualityRange {
    int Best, Smallest;
};
VideoQualityRange QualityRange(eVideoCodec i_Codec);

class VideoEncoder {
public:
    VideoEncoder();
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    /// Creates i_File (replacing it). False with Error() when the options or the file are unusable.
    bool Open(const std::filesystem::path& i_File, const VideoEncoderOptions& i_Options);
    /// Adds one frame (RGBA8, row 0 at the bottom, of the opened size).
    bool Write(const Image2D& i_Frame);
    /// Flushes the encoder and completes the file; false with Error() when writing failed.
    bool Finish();
    /// Frames written so far.
    long FramesWritten() const { return m_Frames; }
    const std::string& Error() const { return m_Error; }

private:
    struct Impl;
    bool Fail(const std::string& i_What, int i_AvError = 0);
    bool Drain();
    std::unique_ptr<Impl> m_Impl;
    VideoEncoderOptions m_Options;
    long m_Frames = 0;
    std::string m_Error;
};

} // namespace th
