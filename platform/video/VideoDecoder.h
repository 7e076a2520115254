#pragma once
// Reads the video stream of a file with FFmpeg (libavformat, libavcodec, libswscale) and turns each
// frame into RGBA8 pixels, row 0 at the bottom (the layout of Image2D). Sound tracks are skipped.
// One decoder belongs to one thread at a time; it is not thread-safe.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/video/VideoInfo.h"

namespace th {

class VideoDecoder {
public:
    /// Largest width or height accepted, in pixels: bigger frames are refused rather than buffered.
    static constexpr int k_MaxSide = 4096;
    /// Largest file opened: a promotion video is a few megabytes.
    static constexpr std::size_t k_MaxFileBytes = std::size_t(1) << 30;

    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// Opens i_File and readies its video decoder. Only MP4-family files (MP4, MOV, 3GP) are read,
    /// from the file alone. False when the file is missing, is not such a video, is cut short, holds
    /// no video stream or a codec this build cannot decode; Error() then names the file.
    bool Open(const std::filesystem::path& i_File);
    const VideoInfo& Info() const { return m_Info; }

    enum class eResult { Frame, End, Error };
    /// Decodes the next frame into o_Rgba (Width × Height × 4 bytes). o_Time is its presentation
    /// time in seconds from the start of the stream, o_Duration how long it shows.
    eResult DecodeNext(std::uint8_t* o_Rgba, double& o_Time, double& o_Duration);
    /// Goes back to the first frame. False (with Error()) when the file cannot seek.
    bool Rewind();

    /// Why the last call failed: names the file and the reason.
    const std::string& Error() const { return m_Error; }

private:
    struct Impl;
    bool Fail(const std::string& i_What, int i_AvError = 0);
    std::unique_ptr<Impl> m_Impl;
    VideoInfo m_Info;
    std::string m_Error;
};

} // namespace th
