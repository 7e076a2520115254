// The program's side of the decoder: the file is checked here, the decoding is the video module's
// (VideoDecoderModule.h), opened by the first decoder that opens a file.
#include "platform/video/VideoDecoder.h"

#include "platform/core/LoadableModule.h"
#include "platform/core/RegularFile.h"
#include "platform/video/VideoDecoderModule.h"

namespace th {

struct VideoDecoder::Impl {
    std::string File;
    std::unique_ptr<VideoDecoderBackend> Backend;
};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Fail(const std::string& i_What, int) {
    m_Error = "video '" + (m_Impl ? m_Impl->File : std::string()) + "': " + i_What;
    return false;
}

bool VideoDecoder::Open(const std::filesystem::path& i_File) {
    m_Impl = std::make_unique<Impl>();
    m_Info = {};
    m_Error.clear();
    m_Impl->File = i_File.string();
    // FFmpeg opens the file itself, and would wait on a FIFO or read a device for ever.
    if (std::string error; !RegularFile::Check(i_File, k_MaxFileBytes, error)) return Fail(error);
    std::string error;
    m_Impl->Backend = LoadableModule::Make<VideoDecoderBackend>(error);
    if (!m_Impl->Backend) return Fail("cannot be decoded: " + error);
    const bool opened = m_Impl->Backend->Open(i_File);
    m_Info = m_Impl->Backend->Info();
    m_Error = m_Impl->Backend->Error();
    return opened;
}

VideoDecoder::eResult VideoDecoder::DecodeNext(std::uint8_t* o_Rgba, double& o_Time, double& o_Duration) {
    if (!m_Impl || !m_Impl->Backend) {
        Fail("not open");
        return eResult::Error;
    }
    const eResult r = m_Impl->Backend->DecodeNext(o_Rgba, o_Time, o_Duration);
    if (r == eResult::Error) m_Error = m_Impl->Backend->Error();
    return r;
}

bool VideoDecoder::Rewind() {
    if (!m_Impl || !m_Impl->Backend) return Fail("not open");
    if (m_Impl->Backend->Rewind()) return true;
    m_Error = m_Impl->Backend->Error();
    return false;
}

} // namespace th
