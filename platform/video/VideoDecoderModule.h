#pragma once
// The decoder's FFmpeg side, in a module of its own (LoadableModule) that VideoDecoder opens when a
// video is first opened: FFmpeg's libraries and theirs are then loaded by the first video, not by
// every start of the program. The interface between the program and the module; not part of the
// video API.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/core/LoadableModule.h"
#include "platform/video/VideoDecoder.h"
#include "platform/video/VideoInfo.h"

namespace th {

class VideoDecoderBackend {
public:
    static constexpr ModuleEntry k_Entry{"tidyhand-video.so", "tidyhand_video_decoder", 1};

    virtual ~VideoDecoderBackend() = default;
    /// As VideoDecoder's, with the file already checked to be a regular one of bounded size.
    virtual bool Open(const std::filesystem::path& i_File) = 0;
    virtual VideoDecoder::eResult DecodeNext(std::uint8_t* o_Rgba, double& o_Time, double& o_Duration) = 0;
    virtual bool Rewind() = 0;
    virtual const VideoInfo& Info() const = 0;
    virtual const std::string& Error() const = 0;
};

} // namespace th

/// The module's one function: a new decoder, or nullptr when i_Version is not its own; a
/// th::VideoDecoderBackend* as void*, the type LoadableModule calls it with.
extern "C" void* tidyhand_video_decoder(int i_Version);
